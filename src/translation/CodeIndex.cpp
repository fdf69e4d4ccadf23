/*
 * Gathers the wanted messages as code and index items kept ascending by code, one per code. Find
 * then walks them with a cursor and falls back to binary search. Each hit is marked, so NeverFound
 * can list the codes no pass asked for.
 */
#include "translation/CodeIndex.h"

#include <algorithm>

TCodeIndex::TCodeIndex(const TMsgData &messages, const std::function<bool(int)> &wanted)
{
    m_items.reserve(size_t(messages.Count()));
    bool ascending = true;
    for (int i = 0; i < messages.Count(); ++i) {
        if (wanted && !wanted(i))
            continue;
        const quint32 code = messages.Codes(i);
        // An equal code clears the flag too, so a repeated code forces the sort that drops it.
        if (!m_items.empty() && code <= m_items.back().Code)
            ascending = false;
        m_items.push_back({code, i});
    }
    if (!ascending) {
        // Each code's lowest index first, then the others dropped.
        std::stable_sort(m_items.begin(), m_items.end(),
                         [](const Item &a, const Item &b) { return a.Code < b.Code; });
        m_items.erase(std::unique(m_items.begin(), m_items.end(),
                                  [](const Item &a, const Item &b) { return a.Code == b.Code; }),
                      m_items.end());
    }
    m_found.assign(m_items.size(), false);
}

int TCodeIndex::Find(quint32 code)
{
    size_t at = m_next;
    // Fast path: the item after the last hit. Otherwise lower_bound searches the whole list. With
    // codes 10, 20, 30, Find(10) leaves m_next at 1, so Find(20) needs no search; Find(5) returns
    // -1 and leaves m_next as it was.
    if (at >= m_items.size() || m_items[at].Code != code) {
        const auto found = std::lower_bound(m_items.begin(), m_items.end(), code,
                                            [](const Item &item, quint32 wanted) { return item.Code < wanted; });
        if (found == m_items.end() || found->Code != code)
            return -1;
        at = size_t(found - m_items.begin());
    }
    m_next = at + 1;
    // Set again on a repeated find; NeverFound lists the items whose flag stayed false.
    m_found[at] = true;
    return m_items[at].Index;
}

std::vector<quint32> TCodeIndex::NeverFound() const
{
    std::vector<quint32> codes;
    for (size_t at = 0; at < m_items.size(); ++at) {
        if (!m_found[at])
            codes.push_back(m_items[at].Code);
    }
    return codes;
}
