// Controls of a page or dialog, found by their numeric ids.
//
// The pages and dialogs were laid out around numeric control ids (1037 is
// the Split button, 1029 the output box, ...). Keeping those ids lets the
// handlers read the same way, and setting each id as the widget's object
// name lets tests find a control with findChild<QWidget *>("1037").
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

class ControlMap {
public:
    // Registers `w` under `id` and names it after the id.
    template <class W>
    W *Bind(int id, W *w)
    {
        w->setObjectName(QString::number(id));
        controls_[id] = w;
        return w;
    }

    QWidget *GetDlgItem(int id) const;
    void EnableItem(int id, bool enable) const;
    void ShowItem(int id, bool show) const;
    bool IsItemEnabled(int id) const;

    // Text of a line edit, label, button or the current item of a list.
    QString GetItemText(int id) const;
    void SetItemText(int id, const QString &text) const;

    // Check boxes and radio buttons.
    void CheckItem(int id, bool checked) const;
    bool IsChecked(int id) const;
    // Index in `ids` of the checked radio, -1 when none is.
    int CheckedRadio(const std::vector<int> &ids) const;
    void CheckRadio(const std::vector<int> &ids, int index) const;

    // Calls `handler` when the button `id` is clicked (by mouse, key or
    // click()).
    void OnClicked(int id, std::function<void()> handler) const;

private:
    std::map<int, QWidget *> controls_;
};

// Moves values between the controls and a page's or dialog's members:
// `save` true reads the controls into the members, false fills the
// controls from them.
class DataExchange {
public:
    DataExchange(const ControlMap &controls, bool save) : controls_(controls), save_(save) {}
    bool saving() const { return save_; }
    void Text(int id, QString &value) const;
    void Check(int id, int &value) const;
    void Radio(const std::vector<int> &ids, int &index) const;

private:
    const ControlMap &controls_;
    bool save_;
};
