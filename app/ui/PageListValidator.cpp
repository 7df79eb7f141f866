/*
 * Cleans a page-list box's text in place, so the result is always Acceptable: "1a2" with cursor 2
 * becomes "12" with cursor 1.
 */
#include "PageListValidator.h"

QValidator::State CPageListValidator::validate(QString &input, int &pos) const
{
    QString kept;
    kept.reserve(input.size());
    int cursor = pos;
    for (int i = 0; i < input.size(); ++i) {
        const QChar c = input[i];
        if ((c >= u'0' && c <= u'9') || c == u',' || c == u'-')
            kept += c;
        else if (i < pos)
            --cursor;
    }
    input = kept;
    pos = cursor;
    return Acceptable;
}
