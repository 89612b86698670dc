/*
 * Parses a filter format into a flat vector of nodes linked by index, then evaluates that tree
 * against strings. The parser appends operands before the node that joins them, so the root comes
 * last and evaluation starts from the end of the vector. A comparison that ignores case needs both
 * sides folded by caseFolded: the node's text when the node is built, the subject when a node
 * first asks for it.
 */
#include "platform/text/StringPredicate.h"

#include "platform/text/CaseFolding.h"

namespace platform {
namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Raises only the word, and only its ASCII letters, so the keyword has to be passed in upper case.
bool sameWord(std::string_view word, std::string_view keyword)
{
    if (word.size() != keyword.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != keyword[i])
            return false;
    }
    return true;
}

bool matches(StringPredicate::Comparison comparison, std::string_view subject, std::string_view text)
{
    // Without this test find, starts_with and ends_with would all accept an empty text, and the
    // predicate would match every subject.
    if (text.empty())
        return false;
    switch (comparison) {
    case StringPredicate::Comparison::Contains:
        return subject.find(text) != std::string_view::npos;
    case StringPredicate::Comparison::BeginsWith:
        return subject.starts_with(text);
    case StringPredicate::Comparison::EndsWith:
        return subject.ends_with(text);
    }
    return false;
}

} // namespace

// The string a predicate is evaluated with, folded once and only when a comparison ignores case.
class StringPredicate::Subject {
public:
    // Keeps a view, so the text must outlive the Subject.
    explicit Subject(std::string_view text) : m_text(text) {}
    std::string_view text(bool ignoringCase)
    {
        if (!ignoringCase)
            return m_text;
        // The folded copy serves all later nodes of the same evaluation: two CONTAINS[c]
        // comparisons joined by OR fold the subject once.
        if (!m_folded)
            m_folded = caseFolded(m_text);
        return *m_folded;
    }

private:
    std::string_view m_text;
    std::optional<std::string> m_folded;
};

// Recursive descent over the format; each parse step returns the index of the node it added.
class StringPredicate::Parser {
public:
    explicit Parser(std::string_view format) : m_format(format) {}

    Result<std::vector<Node>> parse()
    {
        // Without a root an error has already been recorded, so leftover text is only reported
        // after a complete predicate. For SELF CONTAINS 'a' 'b' the reading stops at index 18, the
        // second quoted text, and the message says character 19.
        const std::optional<std::size_t> root = parseOr();
        skipBlanks();
        if (root && m_at < m_format.size())
            fail("unexpected text");
        // The sentence names the format and where in it the reading stopped; no file is involved.
        if (!m_error.empty())
            return Failure{"Unable to parse the format string \"" + std::string(m_format) + "\" (" + m_error +
                               " at character " + std::to_string(m_errorAt + 1) + ")",
                           {}};
        // Moving the nodes out empties the parser, so one Parser serves one parse.
        return std::move(m_nodes);
    }

private:
    using Kind = Node::Kind;

    // Looping rather than recursing on the right groups operators from the left: for a OR b OR c
    // the nodes are a (0), b (1), Or of 0 and 1 (2), c (3) and Or of 2 and 3 (4).
    std::optional<std::size_t> parseOr()
    {
        std::optional<std::size_t> left = parseAnd();
        while (left && (acceptWord("OR") || acceptSymbol("||"))) {
            const std::optional<std::size_t> right = parseAnd();
            if (!right)
                return std::nullopt;
            left = join(Kind::Or, *left, *right);
        }
        return left;
    }

    std::optional<std::size_t> parseAnd()
    {
        std::optional<std::size_t> left = parseNot();
        // Operands come from parseNot, so an AND is complete before parseOr sees an OR; this
        // layering is what gives AND the tighter binding.
        while (left && (acceptWord("AND") || acceptSymbol("&&"))) {
            const std::optional<std::size_t> right = parseNot();
            if (!right)
                return std::nullopt;
            left = join(Kind::And, *left, *right);
        }
        return left;
    }

    std::optional<std::size_t> parseNot()
    {
        if (acceptWord("NOT") || acceptSymbol("!")) {
            // Calling itself lets NOT repeat. The operand is a single comparison or group, so NOT
            // a AND b reads as (NOT a) AND b.
            const std::optional<std::size_t> operand = parseNot();
            if (!operand)
                return std::nullopt;
            // The operand fills both links, but evaluate follows only the left one for a Not.
            return join(Kind::Not, *operand, *operand);
        }
        return parsePrimary();
    }

    std::optional<std::size_t> parsePrimary()
    {
        if (acceptSymbol("(")) {
            const std::optional<std::size_t> inner = parseOr();
            // When the inner expression failed, its own error is already recorded and the missing
            // parenthesis is not looked for.
            if (inner && !acceptSymbol(")"))
                return fail("expected \")\"");
            return inner;
        }
        if (!acceptWord("SELF"))
            return fail("expected SELF, NOT or \"(\"");
        Node node;
        if (acceptWord("CONTAINS"))
            node.comparison = Comparison::Contains;
        else if (acceptWord("BEGINSWITH"))
            node.comparison = Comparison::BeginsWith;
        else if (acceptWord("ENDSWITH"))
            node.comparison = Comparison::EndsWith;
        else
            return fail("expected CONTAINS, BEGINSWITH or ENDSWITH");
        if (!parseOptions(node.ignoringCase))
            return std::nullopt;
        std::optional<std::string> text = parseQuotedText();
        if (!text)
            return std::nullopt;
        // Folding happens once here, so evaluate can compare against the folded subject directly.
        node.text = node.ignoringCase ? caseFolded(*text) : std::move(*text);
        m_nodes.push_back(std::move(node));
        return m_nodes.size() - 1;
    }

    // "[c]" right after the operator; no other option is understood.
    bool parseOptions(bool& ignoringCase)
    {
        // Blanks are not skipped before the bracket. In CONTAINS [c] 'a' no option is seen, and
        // parseQuotedText then fails at the bracket.
        if (m_at >= m_format.size() || m_format[m_at] != '[')
            return true;
        const std::size_t close = m_format.find(']', m_at);
        if (close == std::string_view::npos) {
            fail("expected \"]\"");
            return false;
        }
        const std::string_view options = m_format.substr(m_at + 1, close - m_at - 1);
        if (options != "c" && options != "C") {
            fail("unknown option [" + std::string(options) + "]");
            return false;
        }
        ignoringCase = true;
        m_at = close + 1;
        return true;
    }

    std::optional<std::string> parseQuotedText()
    {
        skipBlanks();
        if (m_at >= m_format.size() || (m_format[m_at] != '\'' && m_format[m_at] != '"'))
            return fail("expected a quoted text");
        const char quote = m_format[m_at];
        const std::size_t opening = m_at++;
        std::string text;
        while (m_at < m_format.size() && m_format[m_at] != quote) {
            // The backslash is dropped and the next character is kept literally, so \n yields the
            // letter n, not a line break. Skipping here also keeps an escaped quote from ending
            // the loop.
            if (m_format[m_at] == '\\' && m_at + 1 < m_format.size())
                ++m_at;
            text += m_format[m_at++];
        }
        if (m_at >= m_format.size()) {
            // Points the error at the opening quote instead of the end of the format, where the
            // search gave up.
            m_at = opening;
            return fail("unterminated quoted text");
        }
        ++m_at;
        return text;
    }

    // Nodes refer to each other by index because push_back may move the vector's storage, which
    // would invalidate pointers.
    std::size_t join(Kind kind, std::size_t left, std::size_t right)
    {
        Node node;
        node.kind = kind;
        node.left = left;
        node.right = right;
        m_nodes.push_back(std::move(node));
        return m_nodes.size() - 1;
    }

    bool acceptWord(std::string_view keyword)
    {
        skipBlanks();
        std::size_t end = m_at;
        // The whole run of letters is compared, so ORDER is not taken for OR followed by DER. On a
        // mismatch the position stays at the word, ready for the next keyword to be tried.
        while (end < m_format.size() && isLetter(m_format[end]))
            ++end;
        if (!sameWord(m_format.substr(m_at, end - m_at), keyword))
            return false;
        m_at = end;
        return true;
    }

    bool acceptSymbol(std::string_view symbol)
    {
        skipBlanks();
        // The position never passes the end of the format, so substr does not throw; at the end it
        // gives an empty view, which starts with no symbol.
        if (!m_format.substr(m_at).starts_with(symbol))
            return false;
        m_at += symbol.size();
        return true;
    }

    void skipBlanks()
    {
        while (m_at < m_format.size() && (m_format[m_at] == ' ' || m_format[m_at] == '\t' || m_format[m_at] == '\n'))
            ++m_at;
    }

    std::nullopt_t fail(std::string what)
    {
        // The first failure wins, so a later one cannot replace the message or its position.
        // Blanks are skipped first so that the position names the offending text. The nullopt
        // result converts to the optional type of whichever parse step returns it.
        if (m_error.empty()) {
            skipBlanks();
            m_error = std::move(what);
            m_errorAt = m_at;
        }
        return std::nullopt;
    }

    std::string_view m_format;
    std::size_t m_at = 0;
    std::vector<Node> m_nodes;
    std::string m_error;
    std::size_t m_errorAt = 0;
};

Result<StringPredicate> StringPredicate::predicateWithFormat(std::string_view format)
{
    Result<std::vector<Node>> nodes = Parser(format).parse();
    if (!nodes)
        return nodes.failure();
    return StringPredicate(std::move(nodes).value());
}

StringPredicate::StringPredicate(Comparison comparison, std::string_view text, bool ignoringCase)
{
    Node node;
    node.comparison = comparison;
    node.ignoringCase = ignoringCase;
    node.text = ignoringCase ? caseFolded(text) : std::string(text);
    m_nodes.push_back(std::move(node));
}

bool StringPredicate::evaluateWithObject(std::string_view subject) const
{
    // One Subject is shared by the whole tree walk, which is why evaluate takes it by non-const
    // reference: a node may fill in its folded text.
    Subject folded(subject);
    return evaluate(m_nodes.size() - 1, folded);
}

std::vector<std::string> StringPredicate::filteredArray(const std::vector<std::string>& strings) const
{
    std::vector<std::string> accepted;
    for (const std::string& string : strings) {
        if (evaluateWithObject(string))
            accepted.push_back(string);
    }
    return accepted;
}

bool StringPredicate::evaluate(std::size_t index, Subject& subject) const
{
    const Node& node = m_nodes[index];
    switch (node.kind) {
    case Node::Kind::Compare:
        return matches(node.comparison, subject.text(node.ignoringCase), node.text);
    case Node::Kind::Not:
        return !evaluate(node.left, subject);
    case Node::Kind::And:
        // Short-circuiting can save the folding as well: with a failed BEGINSWITH on the left, a
        // CONTAINS[c] on the right never asks for the folded subject.
        return evaluate(node.left, subject) && evaluate(node.right, subject);
    case Node::Kind::Or:
        return evaluate(node.left, subject) || evaluate(node.right, subject);
    }
    return false;
}

} // namespace platform
