#pragma once
// A list of keyed objects in file order; keys may repeat. A deque: lists of long studies
// hold tens of thousands of runs, and growing must neither move them nor double the memory.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

template <class T>
struct TListEntry {
    std::string Key;
    T Object;
};

template <class T>
using TObjectList = std::deque<TListEntry<T>>;

// The first entry whose key equals key exactly, or nullptr.
template <class T>
const T* FindObject(const TObjectList<T>& list, std::string_view key)
{
    for (const auto& e : list)
        if (e.Key == key) return &e.Object;
    return nullptr;
}
