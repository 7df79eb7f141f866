"""Assembles hand-written PDF files from their numbered objects.

The fixture and fuzz-seed generators write each object's text themselves;
this module adds what they must not get wrong by hand: stream lengths,
the classic cross-reference table with its byte offsets, and the trailer.
"""
import zlib


def stream(dict_text, data, compress=False, length=None):
    """A stream object's text; `length` overrides the true /Length value."""
    if compress:
        data = zlib.compress(data)
        dict_text += b" /Filter /FlateDecode"
    if length is None:
        length = b"%d" % len(data)
    return b"<< " + dict_text + b" /Length " + length + b" >>\nstream\n" + data + b"\nendstream"


def build(objects, root=1, info=None, extra_trailer=b"", shift=0, size=None, header=b"%PDF-1.4"):
    """objects: {num: body}; classic xref table. `shift` spoils every offset,
    `size` overrides the trailer's /Size."""
    out = bytearray(header + b"\n%\xe2\xe3\xcf\xd3\n")
    offsets = {}
    for num in sorted(objects):
        offsets[num] = len(out)
        out += b"%d 0 obj\n" % num + objects[num] + b"\nendobj\n"
    xref = len(out)
    count = max(objects) + 1
    out += b"xref\n0 %d\n0000000000 65535 f \n" % count
    for num in range(1, count):
        if num in offsets:
            out += b"%010d 00000 n \n" % (offsets[num] + shift)
        else:
            out += b"0000000000 00000 f \n"
    out += b"trailer\n<< /Size %d /Root %d 0 R" % (size if size is not None else count, root)
    if info:
        out += b" /Info %d 0 R" % info
    out += extra_trailer + b" >>\nstartxref\n%d\n%%%%EOF\n" % xref
    return bytes(out)
