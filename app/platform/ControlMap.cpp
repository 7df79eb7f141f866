/*
 * Looks widgets up by number and moves plain values in and out of them. The calls go through
 * GetDlgItem and, where the widget's kind matters, a qobject_cast, so an id that is unbound or of
 * another kind yields a neutral value when read and does nothing when set. DataExchange sits on
 * top and picks the direction from save_, so a page lists its fields once for both loading and
 * saving. Bind must have registered an id before these calls can find it.
 */
#include "ControlMap.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

QWidget *ControlMap::GetDlgItem(int id) const
{
    // find, because operator[] would add a null entry for an unknown id and can't be used in a
    // const method.
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

void ControlMap::EnableItem(int id, bool enable) const
{
    if (QWidget *w = GetDlgItem(id))
        w->setEnabled(enable);
}

void ControlMap::ShowItem(int id, bool show) const
{
    if (QWidget *w = GetDlgItem(id))
        w->setVisible(show);
}

bool ControlMap::IsItemEnabled(int id) const
{
    QWidget *w = GetDlgItem(id);
    // Qt also reports a widget as disabled while its parent is, so this can be false without an
    // EnableItem call.
    return w && w->isEnabled();
}

QString ControlMap::GetItemText(int id) const
{
    QWidget *w = GetDlgItem(id);
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        return button->text();
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->currentText();
    // A list with nothing selected has a null currentItem and reads as an empty string.
    if (auto *list = qobject_cast<QListWidget *>(w))
        return list->currentItem() ? list->currentItem()->text() : QString();
    return QString();
}

void ControlMap::SetItemText(int id, const QString &text) const
{
    QWidget *w = GetDlgItem(id);
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(w))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        button->setText(text);
}

void ControlMap::CheckItem(int id, bool checked) const
{
    if (auto *button = qobject_cast<QAbstractButton *>(GetDlgItem(id)))
        button->setChecked(checked);
}

bool ControlMap::IsChecked(int id) const
{
    auto *button = qobject_cast<QAbstractButton *>(GetDlgItem(id));
    return button && button->isChecked();
}

int ControlMap::CheckedRadio(const std::vector<int> &ids) const
{
    // The first checked id wins; the result is a position in `ids`, not a control id.
    for (size_t i = 0; i < ids.size(); ++i)
        if (IsChecked(ids[i]))
            return int(i);
    return -1;
}

void ControlMap::CheckRadio(const std::vector<int> &ids, int index) const
{
    // With three ids and index 1, the calls pass false, true, false.
    for (size_t i = 0; i < ids.size(); ++i)
        CheckItem(ids[i], int(i) == index);
}

void ControlMap::OnClicked(int id, std::function<void()> handler) const
{
    // The button is also the connection's context, so the handler goes away with it; whatever the
    // handler captures must live as long as the button. Setting the check state from code emits no
    // clicked signal.
    if (auto *button = qobject_cast<QAbstractButton *>(GetDlgItem(id)))
        QObject::connect(button, &QAbstractButton::clicked, button, [handler = std::move(handler)] { handler(); });
}

void DataExchange::Text(int id, QString &value) const
{
    if (save_)
        value = controls_.GetItemText(id);
    else
        controls_.SetItemText(id, value);
}

void DataExchange::Check(int id, int &value) const
{
    // Saving stores 0 or 1; when loading, 1 alone checks the box, so a 2 shows as unchecked.
    if (save_)
        value = controls_.IsChecked(id) ? 1 : 0;
    else
        controls_.CheckItem(id, value == 1);
}

void DataExchange::Radio(const std::vector<int> &ids, int &index) const
{
    // Saving with no radio checked stores -1, so test the index before using it to address an
    // array.
    if (save_)
        index = controls_.CheckedRadio(ids);
    else
        controls_.CheckRadio(ids, index);
}
