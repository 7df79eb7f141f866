// Names the program shows and files it keeps, in one place.
#pragma once

#include <QString>

namespace appnames {

// Caption of every message box and chooser.
inline const QString kProduct = QStringLiteral("Velmora PDF Tolvane");
inline const QString kVersion = QStringLiteral("Version: 9.4.3");
// The maker's address and the support address on the About page.
inline const QString kWebAddress = QStringLiteral("https://tolvane.example.org/");
inline const QString kSupportAddress = QStringLiteral("mailto:support@tolvane.example.org");
// Our own help text, installed beside the program.
inline const QString kHelpFile = QStringLiteral("Help.html");

}  // namespace appnames
