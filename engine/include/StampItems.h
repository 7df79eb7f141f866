// The canvas items besides text: an image, a shape and a block of text
// read from a file. Positions are points from the page's top-left corner,
// y downwards, like a text stamp's. A record built by the caller points at
// strings the caller keeps; StampCanvas's Add calls store deep copies
// whose strings are malloc'd and released with the canvas's list.
#pragma once

struct ImageStamp {
    char *fileName = nullptr;
    char *secondName = nullptr;  // the importer ("png", "jpeg", "tiff", "gif"); NULL: by the file name's ending
    int page = 1;                // page of a multi-page TIFF, frame of a GIF
    int x = 64;                  // the image's top-left corner
    int y = 64;
    float scale = 1;  // points per image pixel
};

enum ShapeKind { kShapeRectangle = 0, kShapeEllipse = 1 };

struct ShapeStamp {
    int shape = kShapeRectangle;  // the ellipse fills the box
    int x = 64;                   // the box's top-left corner and size
    int y = 64;
    int width = 100;
    int height = 100;
    int color = 0;      // Windows RGB: red in the lowest byte
    int lineWidth = 1;  // points
    int filled = 0;     // non-zero: filled (and outlined) in the colour, else outlined
};

struct TextBlockStamp {
    char *fileName = nullptr;  // the text file, laid out line by line as a text stamp
    char *fontName = nullptr;  // NULL: "Courier"
    int x = 64;
    int y = 64;
    int fontSize = 12;
    int color = 0;  // Windows RGB
};
