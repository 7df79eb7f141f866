// The page-list boxes (Split extract list, Delete list): what arrives in
// them, typed or pasted, keeps only the characters a page list is made of
// (digits, comma, minus). The text is filtered, not the keys, so the
// editing keys (arrows, Home, End, Ctrl+A, undo) work, a digit that needs
// Shift on the user's keyboard layout comes through, and a paste keeps
// its list characters.
#pragma once

#include <QValidator>

class CPageListValidator : public QValidator {
    Q_OBJECT
public:
    explicit CPageListValidator(QObject *parent = nullptr) : QValidator(parent) {}

    // Drops every other character, moving the cursor back by those before it.
    State validate(QString &input, int &pos) const override;
};
