/*
 * Adapts a list widget, a line edit and a label to the catalogue's list, text and label
 * interfaces, so catalogue code fills and reads them without Qt. Each adapter keeps the widget
 * pointer it is built with and never deletes it, so the widget must outlive the adapter.
 */
#pragma once
// The catalogue's selection operations on the window's Qt widgets.
#include "reruns/SelectionControls.h"

class QLabel;
class QLineEdit;
class QListWidget;

class TQtListControl : public IDxListControl {
public:
    explicit TQtListControl(QListWidget* list) : m_list(list) {}
    void Clear() override;
    void Add(const std::string& item) override;
    int Count() const override;
    std::string Item(int index) const override;
    int ItemIndex() const override;
    void SetItemIndex(int index) override;
    void SetHint(const std::string& hint) override;

private:
    QListWidget* m_list;
};

class TQtTextControl : public IDxTextControl {
public:
    explicit TQtTextControl(QLineEdit* edit) : m_edit(edit) {}
    std::string Text() const override;
    void SetText(const std::string& text) override;

private:
    QLineEdit* m_edit;
};

class TQtLabelControl : public IDxLabelControl {
public:
    explicit TQtLabelControl(QLabel* label) : m_label(label) {}
    void SetCaption(const std::string& caption) override;

private:
    QLabel* m_label;
};
