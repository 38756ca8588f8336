#pragma once
// Pairs of record fields, each a field of one buffer (left) and a field of another (right): the linking fields
// between a child section and its parent, copied from one side to the other and compared.

#include "runtime/RecordBuffer.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace treelist {

class FieldPairsClass {
public:
    // Fields by name ("SCH:Category"); false when either name is not a field of its file.
    bool AddPair(runtime::RecordBuffer left, std::string_view leftField, runtime::RecordBuffer right,
                 std::string_view rightField);
    void AddPair(runtime::RecordBuffer left, std::size_t leftField, runtime::RecordBuffer right,
                 std::size_t rightField);

    void AssignLeftToRight() const;
    void AssignRightToLeft() const;
    // Every left field equals its right field: numbers by value, text ignoring trailing blanks (and case).
    bool Equal(bool noCase = false) const;

    bool empty() const { return pairs_.empty(); }
    std::size_t size() const { return pairs_.size(); }
    // The left field of pair n (from 0), for the key that reads by it.
    std::size_t LeftField(std::size_t n) const { return pairs_[n].leftField; }

private:
    struct Pair {
        runtime::RecordBuffer left;
        std::size_t leftField;
        runtime::RecordBuffer right;
        std::size_t rightField;
    };
    static void copy(const runtime::RecordBuffer& to, std::size_t toField, const runtime::RecordBuffer& from,
                     std::size_t fromField);

    std::vector<Pair> pairs_;
};

} // namespace treelist
