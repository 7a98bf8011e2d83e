#pragma once
// The few things the catalogue's selection operations need of the window's controls. The main
// window hands in its Qt widgets behind these; tests hand in plain fakes.
#include <string>

// A list of strings with one selected index (-1 for none) and a hint.
class IDxListControl {
public:
    virtual ~IDxListControl() = default;
    virtual void Clear() = 0;
    virtual void Add(const std::string& item) = 0;
    virtual int Count() const = 0;
    virtual std::string Item(int index) const = 0;
    virtual int ItemIndex() const = 0;
    virtual void SetItemIndex(int index) = 0;
    virtual void SetHint(const std::string& hint) = 0;
};

// A single-line text field.
class IDxTextControl {
public:
    virtual ~IDxTextControl() = default;
    virtual std::string Text() const = 0;
    virtual void SetText(const std::string& text) = 0;
};

// A label.
class IDxLabelControl {
public:
    virtual ~IDxLabelControl() = default;
    virtual void SetCaption(const std::string& caption) = 0;
};
