#pragma once

#include "platform/codes/Failure.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// A predicate over one string, written in the predicate format the program's filters use:
//
//   SELF contains[c] 'In Point'     SELF BEGINSWITH 'clip '     NOT SELF endswith[c] ' bin'
//
// joined with NOT (or "!"), AND ("&&") and OR ("||"); NOT binds tightest, then AND, then OR, and
// parentheses group otherwise. Keywords are read in any case; "[c]" ignores case over the whole of
// Unicode. A text stands in single or double quotes, and a backslash in it takes the next character
// as it is ('it\'s'). An empty text matches nothing, as the platform's string search finds no
// empty string.
class StringPredicate {
public:
    enum class Comparison { Contains, BeginsWith, EndsWith };

    // The predicate of a format; a failure saying where the format cannot be read.
    static Result<StringPredicate> predicateWithFormat(std::string_view format);
    // One comparison with text taken as it is: the form for text from outside, which then never
    // has to be quoted into a format.
    StringPredicate(Comparison comparison, std::string_view text, bool ignoringCase);

    bool evaluateWithObject(std::string_view subject) const;
    // The strings the predicate accepts, in their order.
    std::vector<std::string> filteredArray(const std::vector<std::string>& strings) const;

private:
    // The parsed tree: every node after the nodes it joins, the root last.
    struct Node {
        enum class Kind { Compare, Not, And, Or };
        Kind kind = Kind::Compare;
        Comparison comparison = Comparison::Contains;
        bool ignoringCase = false;
        std::string text; // already folded when ignoringCase
        std::size_t left = 0;
        std::size_t right = 0;
    };
    class Parser;
    class Subject;

    explicit StringPredicate(std::vector<Node> nodes) : m_nodes(std::move(nodes)) {}
    bool evaluate(std::size_t node, Subject& subject) const;

    std::vector<Node> m_nodes;
};

} // namespace platform
