/*
 * Reads JSON text into a compact tree with JsonCpp's accepted syntax and error texts. Scanner
 * turns bytes into tokens and reads values recursively into flat Node arrays held in an Arena. For
 * the top-level object it hands each member to a RootHandler, either whole or, for keys the
 * handler streams, one array element at a time. The scratch arena is cleared between these pieces,
 * so memory is bounded by the largest one rather than by the document. Nodes point into the input
 * text or into arena texts, so both must outlive any View. View offers read access and falls back
 * to Json::Value for the rarer conversions.
 */
#include "zel/model/json_scan.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zel::json {

namespace {

// Past this many open values JsonCpp's Reader gives up with an exception; so does this reader.
constexpr std::size_t STACK_LIMIT = 1000;

// Token kinds as the reader distinguishes them. COMMENT and ERROR come from the tokenizer and
// never become values.
enum class Tok {
    END_OF_STREAM,
    OBJECT_BEGIN,
    OBJECT_END,
    ARRAY_BEGIN,
    ARRAY_END,
    STRING,
    NUMBER,
    TRUE_VALUE,
    FALSE_VALUE,
    NULL_VALUE,
    ARRAY_SEPARATOR,
    MEMBER_SEPARATOR,
    COMMENT,
    ERROR,
};

// start and end bound the token's bytes in the input; start is also where its error messages
// point.
struct Token {
    Tok type = Tok::ERROR;
    const char* start = nullptr;
    const char* end = nullptr;
};

// The text of a code point as UTF-8; nothing past U+10FFFF.
void appendUtf8(std::string& out, unsigned cp) {
    // Example: U+00E9 takes the second branch and gives the two bytes C3 A9. Code points above
    // U+10FFFF append nothing.
    if (cp <= 0x7F) {
        out += static_cast<char>(cp);
    } else if (cp <= 0x7FF) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp <= 0xFFFF) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp <= 0x10FFFF) {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

// The reader proper. Its tokens, the order in which it takes them and the places its errors
// point at follow JsonCpp's Reader step by step, because the texts of the errors (with their
// line and column) and the quirks of what is accepted are part of the file format as users have
// met it. It stops at the first error, which is the only one that Reader reports.
class Scanner {
public:
    // cur_ starts at the first byte and only moves forward.
    Scanner(std::string_view text, std::size_t maxDepth)
        : begin_(text.data()), end_(text.data() + text.size()), cur_(text.data()), maxDepth_(maxDepth) {}

    // Returns the number of bytes consumed; anything after the top-level value is never examined.
    // Depths are 1 for the root, 2 for member values and 3 for elements of a streamed array.
    std::size_t scanDocument(RootHandler& handler) {
        const Token token = nextSignificantToken();
        if (token.type != Tok::OBJECT_BEGIN) {
            Node n;
            // A root that is not an object is still read in full, so syntax errors in it throw
            // before notAnObject is called.
            readValue(token, scratch_, n, 1);
            handler.notAnObject();
            return static_cast<std::size_t>(cur_ - begin_);
        }
        checkDepth(1);
        // Member names are decoded into keys_, which is not cleared per member, so a key survives
        // the clearing of scratch_.
        readMembers(keys_, [&](std::string_view key) {
            scratch_.clear();
            Node n;
            if (handler.streams(key)) {
                const Token t = nextSignificantToken();
                if (t.type == Tok::ARRAY_BEGIN) {
                    checkDepth(2);
                    readElements([&] {
                        scratch_.clear();
                        Node e;
                        readValue(nextSignificantToken(), scratch_, e, 3);
                        // The View refers to the local node e and to scratch_, so it is valid only
                        // for the duration of this call.
                        handler.element(View(&scratch_, &e));
                    });
                } else {
                    readValue(t, scratch_, n, 2);
                    handler.notAList(View(&scratch_, &n));
                }
            } else {
                readValue(nextSignificantToken(), scratch_, n, 2);
                handler.value(key, View(&scratch_, &n));
            }
            // Clearing after the handler returns bounds memory to one member or one element at a
            // time.
            scratch_.clear();
        });
        return static_cast<std::size_t>(cur_ - begin_);
    }

private:
    // Only containers call this, so scalars at any depth pass. Example: with maxDepth 2, {"a":[1]}
    // is read, but {"a":[[1]]} throws because the inner array sits at depth 3.
    void checkDepth(std::size_t depth) const {
        if (depth > maxDepth_)
            throw TooDeep("too deep");
    }

    [[noreturn]] void fail(const char* message, const Token& token, const char* extra = nullptr) const {
        fail(std::string(message), token, extra);
    }
    [[noreturn]] void fail(const std::string& message, const Token& token, const char* extra = nullptr) const {
        std::string text = "* " + location(token.start) + "\n  " + message;
        if (extra)
            text += "\nSee " + location(extra) + " for detail.";
        while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
            text.pop_back();
        throw SyntaxError(text);
    }

    std::string location(const char* at) const {
        const char* p = begin_;
        const char* lineStart = p;
        int line = 0;
        while (p < at && p != end_) {
            const char c = *p++;
            if (c == '\r') {
                if (p != end_ && *p == '\n')
                    ++p;
                lineStart = p;
                ++line;
            } else if (c == '\n') {
                lineStart = p;
                ++line;
            }
        }
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "Line %d, Column %d", line + 1, static_cast<int>(at - lineStart) + 1);
        return buffer;
    }

    // Returns '\0' without moving at the end, so the end and a literal zero byte both read as
    // END_OF_STREAM.
    char nextChar() { return cur_ == end_ ? '\0' : *cur_++; }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    void skipSpaces() {
        // Returning early skips the vector setup in the common case of a token that follows with
        // no space.
        if (cur_ == end_ || !isSpace(*cur_))
            return;
#if defined(__SSE2__)
        // Indented text has long runs of spaces: 16 bytes at a time.
        while (end_ - cur_ >= 16) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cur_));
            const __m128i space = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(' ')),
                                                            _mm_cmpeq_epi8(x, _mm_set1_epi8('\n'))),
                                               _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('\r')),
                                                            _mm_cmpeq_epi8(x, _mm_set1_epi8('\t'))));
            // Each bit marks one whitespace byte among the 16 loaded. Example: mask 0x0007 means
            // three spaces and then a non-space, and ctz(~mask) = 3 advances exactly past them.
            const auto mask = static_cast<unsigned>(_mm_movemask_epi8(space));
            if (mask != 0xFFFF) {
                cur_ += __builtin_ctz(~mask);
                return;
            }
            cur_ += 16;
        }
#endif
        // Handles the last fewer-than-16 bytes, and all bytes when SSE2 is unavailable.
        while (cur_ != end_ && isSpace(*cur_))
            ++cur_;
    }

    bool match(const char* pattern, std::size_t n) {
        // Only the n bytes are compared; the character after the word is not checked here.
        if (static_cast<std::size_t>(end_ - cur_) < n || std::memcmp(cur_, pattern, n) != 0)
            return false;
        cur_ += n;
        return true;
    }

    // Called after the first '/'. A line comment ends at "\n", "\r\n", a lone '\r' or the end of
    // text. Any byte other than '*' or '/' after the first '/' makes an ERROR token.
    bool readComment() {
        const char c = nextChar();
        if (c == '*') {
            while (cur_ + 1 < end_) {
                if (nextChar() == '*' && *cur_ == '/')
                    break;
            }
            return nextChar() == '/';
        }
        if (c == '/') {
            while (cur_ != end_) {
                const char d = nextChar();
                if (d == '\n')
                    break;
                if (d == '\r') {
                    if (cur_ != end_ && *cur_ == '\n')
                        ++cur_;
                    break;
                }
            }
            return true;
        }
        return false;
    }

    // Only finds the extent of the number; its first character was already consumed by readToken.
    // Malformed shapes such as "1." or "1e" are left for decodeNumber and decodeDouble to judge.
    void readNumber() {
        auto digits = [this] {
            while (cur_ != end_ && *cur_ >= '0' && *cur_ <= '9')
                ++cur_;
        };
        digits();
        if (cur_ != end_ && *cur_ == '.') {
            ++cur_;
            digits();
        }
        if (cur_ != end_ && (*cur_ == 'e' || *cur_ == 'E')) {
            ++cur_;
            if (cur_ != end_ && (*cur_ == '+' || *cur_ == '-'))
                ++cur_;
            digits();
        }
    }

    // True only when a closing quote was found. A backslash consumes the byte after it, so \" does
    // not end the text; escapes are decoded later, in decodeString.
    bool readString() {
        char c = '\0';
        while (cur_ != end_) {
            // Most of a text is plain bytes: go to the next quote or backslash at once.
            const char* q = cur_;
            while (q != end_ && *q != '"' && *q != '\\')
                ++q;
            if (q == end_) {
                if (q != cur_)
                    c = q[-1];
                cur_ = q;
                break;
            }
            cur_ = q + 1;
            c = *q;
            if (c == '\\')
                nextChar();
            else
                break;
        }
        return c == '"';
    }

    Token readToken() {
        skipSpaces();
        Token token;
        // Set after skipping spaces, so the error locations point at the token's first byte.
        token.start = cur_;
        bool ok = true;
        switch (nextChar()) {
        case '{': token.type = Tok::OBJECT_BEGIN; break;
        case '}': token.type = Tok::OBJECT_END; break;
        case '[': token.type = Tok::ARRAY_BEGIN; break;
        case ']': token.type = Tok::ARRAY_END; break;
        case '"':
            token.type = Tok::STRING;
            ok = readString();
            break;
        case '/':
            token.type = Tok::COMMENT;
            ok = readComment();
            break;
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9':
        case '-':
            token.type = Tok::NUMBER;
            readNumber();
            break;
        case 't':
            token.type = Tok::TRUE_VALUE;
            ok = match("rue", 3);
            break;
        case 'f':
            token.type = Tok::FALSE_VALUE;
            ok = match("alse", 4);
            break;
        case 'n':
            token.type = Tok::NULL_VALUE;
            ok = match("ull", 3);
            break;
        case ',': token.type = Tok::ARRAY_SEPARATOR; break;
        case ':': token.type = Tok::MEMBER_SEPARATOR; break;
        case '\0': token.type = Tok::END_OF_STREAM; break; // the end, or a zero byte
        default: ok = false; break;
        }
        if (!ok)
            token.type = Tok::ERROR;
        token.end = cur_;
        return token;
    }

    // Comments are skipped here, but readMembers reads ':' and ',' with readToken, so there a
    // comment is seen as its own token.
    Token nextSignificantToken() {
        Token t = readToken();
        while (t.type == Tok::COMMENT)
            t = readToken();
        return t;
    }

    void readValue(const Token& token, Arena& arena, Node& out, std::size_t depth) {
        if (depth > STACK_LIMIT)
            throw std::runtime_error("Exceeded stackLimit in readValue().");
        switch (token.type) {
        case Tok::OBJECT_BEGIN: {
            checkDepth(depth);
            out.type = Json::objectValue;
            // open_ is one stack shared by all nesting levels; base marks where this container's
            // children begin.
            const std::size_t base = open_.size();
            readMembers(arena, [&](std::string_view key) {
                Node child;
                readValue(nextSignificantToken(), arena, child, depth + 1);
                child.key = key.data();
                child.keyLen = key.size();
                open_.push_back(child);
            });
            // Inner containers close first, so their children precede them in the arena. Example:
            // [[1,2],3] stores 1, 2, inner, 3, with inner's children at {0, 2} and the outer's at
            // {2, 2}.
            close(arena, out, base);
            break;
        }
        case Tok::ARRAY_BEGIN: {
            checkDepth(depth);
            out.type = Json::arrayValue;
            const std::size_t base = open_.size();
            readElements([&] {
                Node child;
                readValue(nextSignificantToken(), arena, child, depth + 1);
                open_.push_back(child);
            });
            close(arena, out, base);
            break;
        }
        case Tok::NUMBER: decodeNumber(token, out); break;
        case Tok::STRING: {
            out.type = Json::stringValue;
            const std::string_view s = decodeString(token, arena);
            out.str = s.data();
            out.strLen = s.size();
            break;
        }
        case Tok::TRUE_VALUE:
        case Tok::FALSE_VALUE:
            out.type = Json::booleanValue;
            out.boolean = token.type == Tok::TRUE_VALUE;
            break;
        case Tok::NULL_VALUE: out.type = Json::nullValue; break;
        // Any other token, including END_OF_STREAM, ERROR and separators, ends the read here.
        default: fail("Syntax error: value, object or array expected.", token);
        }
    }

    // The children read since base become the container's, side by side in the arena.
    void close(Arena& arena, Node& out, std::size_t base) {
        out.children.first = static_cast<std::uint32_t>(arena.nodes_.size());
        out.children.count = static_cast<std::uint32_t>(open_.size() - base);
        // The children are copied to the arena's end as one block, so first and count are enough
        // to find them later.
        arena.nodes_.insert(arena.nodes_.end(), open_.begin() + static_cast<std::ptrdiff_t>(base), open_.end());
        open_.resize(base);
    }

    // The members of an object whose '{' has been read; readMember reads each value.
    template <class ReadMember> void readMembers(Arena& arena, ReadMember&& readMember) {
        Token name;
        // The reader lets '}' end an object right after a comma when the member before had an
        // empty name.
        bool lastNameEmpty = true;
        for (;;) {
            name = nextSignificantToken();
            if (name.type == Tok::OBJECT_END && lastNameEmpty)
                return;
            lastNameEmpty = true;
            if (name.type != Tok::STRING)
                break;
            const std::string_view key = decodeString(name, arena);
            lastNameEmpty = key.empty();
            // Plain readToken, so a comment between a name and its ':' fails as a missing ':'.
            const Token colon = readToken();
            if (colon.type != Tok::MEMBER_SEPARATOR)
                fail("Missing ':' after object member name", colon);
            readMember(key);
            Token comma = readToken();
            if (comma.type != Tok::OBJECT_END && comma.type != Tok::ARRAY_SEPARATOR && comma.type != Tok::COMMENT)
                fail("Missing ',' or '}' in object declaration", comma);
            while (comma.type == Tok::COMMENT)
                comma = readToken();
            if (comma.type == Tok::OBJECT_END)
                return;
        }
        fail("Missing '}' or object member name", name);
    }

    // The elements of an array whose '[' has been read; readElement reads each.
    template <class ReadElement> void readElements(ReadElement&& readElement) {
        skipSpaces();
        if (cur_ != end_ && *cur_ == ']') {
            ++cur_;
            return;
        }
        for (;;) {
            readElement();
            const Token t = nextSignificantToken();
            if (t.type != Tok::ARRAY_SEPARATOR && t.type != Tok::ARRAY_END)
                fail("Missing ',' or ']' in array declaration", t);
            if (t.type == Tok::ARRAY_END)
                return;
        }
    }

    void decodeNumber(const Token& token, Node& out) {
        const char* p = token.start;
        const bool negative = *p == '-';
        if (negative)
            ++p;
        // Example: for positive numbers max is 18446744073709551615, threshold is
        // 1844674407370955161 and the last allowed digit is 5, so "18446744073709551616" goes to
        // decodeDouble. For negatives max is 2^63, so "-9223372036854775808" stays an integer.
        const std::uint64_t max = negative ? std::uint64_t{1} << 63 : std::numeric_limits<std::uint64_t>::max();
        const std::uint64_t threshold = max / 10;
        std::uint64_t value = 0;
        while (p < token.end) {
            const char c = *p++;
            // '.', 'e' or 'E' anywhere sends the whole token to the floating-point path.
            if (c < '0' || c > '9')
                return decodeDouble(token, out);
            const auto digit = static_cast<unsigned>(c - '0');
            // value*10+digit can overflow only at or above threshold. That happens when value
            // already exceeds it, when more digits follow, or when the last digit passes max % 10.
            if (value >= threshold && (value > threshold || p != token.end || digit > max % 10))
                return decodeDouble(token, out);
            value = value * 10 + digit;
        }
        if (negative) {
            out.type = Json::intValue;
            // 2^63 cannot be negated as int64, so that one value maps straight to the minimum.
            out.i = value == max ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(value);
        } else if (value <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            out.type = Json::intValue;
            out.i = static_cast<std::int64_t>(value);
        } else {
            out.type = Json::uintValue;
            out.u = value;
        }
    }

    void decodeDouble(const Token& token, Node& out) {
        double value = 0;
        // from_chars must consume the whole token; a partial read goes to the stream path like a
        // failure does.
        const auto [end, ec] = std::from_chars(token.start, token.end, value);
        if (ec != std::errc() || end != token.end) {
            // The rare cases (out of range, a dangling exponent): as the stream reads them.
            std::istringstream in(std::string(token.start, token.end));
            value = 0;
            if (!(in >> value))
                fail("'" + std::string(token.start, token.end) + "' is not a number.", token);
        }
        out.type = Json::realValue;
        out.d = value;
    }

    // The text of a string token: in place when it has no escapes, else decoded into the arena.
    std::string_view decodeString(const Token& token, Arena& arena) {
        // Strips the surrounding quotes, which assumes a complete STRING token.
        const char* p = token.start + 1;
        const char* const end = token.end - 1;
        const void* backslash = std::memchr(p, '\\', static_cast<std::size_t>(end - p));
        if (!backslash)
            return {p, static_cast<std::size_t>(end - p)};
        // Only strings with escapes are copied, into a text owned by the arena; plain strings stay
        // views into the input.
        std::string& decoded = arena.texts_.emplace_back();
        decoded.reserve(static_cast<std::size_t>(end - p));
        while (p != end) {
            const char c = *p++;
            if (c == '"')
                break;
            if (c != '\\') {
                decoded += c;
                continue;
            }
            if (p == end)
                fail("Empty escape sequence in string", token, p);
            switch (*p++) {
            case '"': decoded += '"'; break;
            case '/': decoded += '/'; break;
            case '\\': decoded += '\\'; break;
            case 'b': decoded += '\b'; break;
            case 'f': decoded += '\f'; break;
            case 'n': decoded += '\n'; break;
            case 'r': decoded += '\r'; break;
            case 't': decoded += '\t'; break;
            case 'u': appendUtf8(decoded, decodeCodePoint(token, p, end)); break;
            default: fail("Bad escape sequence in string", token, p);
            }
        }
        return decoded;
    }

    unsigned decodeCodePoint(const Token& token, const char*& p, const char* end) {
        unsigned cp = decodeHex4(token, p, end);
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (end - p < 6)
                fail("additional six characters expected to parse unicode surrogate pair.", token, p);
            if (*p++ == '\\' && *p++ == 'u')
                cp = 0x10000 + ((cp & 0x3FF) << 10) + (decodeHex4(token, p, end) & 0x3FF);
            else
                fail("expecting another \\u token to begin the second half of a unicode surrogate pair", token, p);
        }
        return cp;
    }

    // Accepts upper- and lower-case hex digits. p advances past each digit read, so an error
    // points just after the bad one.
    unsigned decodeHex4(const Token& token, const char*& p, const char* end) {
        if (end - p < 4)
            fail("Bad unicode escape sequence in string: four digits expected.", token, p);
        unsigned cp = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = *p++;
            cp *= 16;
            if (c >= '0' && c <= '9')
                cp += static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                cp += static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                cp += static_cast<unsigned>(c - 'A' + 10);
            else
                fail("Bad unicode escape sequence in string: hexadecimal digit expected.", token, p);
        }
        return cp;
    }

    const char* const begin_;
    const char* const end_;
    const char* cur_;
    const std::size_t maxDepth_;
    std::vector<Node> open_; // children of the containers being read
    Arena keys_;             // names of the top object's members that held escapes
    Arena scratch_;          // the value being read
};

// A fresh Scanner per call, so no state carries from one document to the next.
std::size_t scan(std::string_view text, RootHandler& handler, std::size_t maxDepth) {
    return Scanner(text, maxDepth).scanDocument(handler);
}

// --- View ---------------------------------------------------------------------------------------

Json::Value View::scalar() const {
    // Converts through a new Json::Value. Containers and null give a null Value.
    switch (type()) {
    case Json::intValue: return Json::Value(static_cast<Json::LargestInt>(node_->i));
    case Json::uintValue: return Json::Value(static_cast<Json::LargestUInt>(node_->u));
    case Json::realValue: return Json::Value(node_->d);
    case Json::booleanValue: return Json::Value(node_->boolean);
    case Json::stringValue: return Json::Value(node_->str, node_->str + node_->strLen);
    default: return Json::Value();
    }
}

bool View::isInt() const {
    switch (type()) {
    case Json::intValue:
    case Json::uintValue:
    // Defers to Json::Value::isInt, so a number stored as real or unsigned counts when JsonCpp
    // deems it an int.
    case Json::realValue: return scalar().isInt();
    default: return false;
    }
}

int View::asInt() const { return scalar().asInt(); }

// The common typed cases read the node directly; the rest convert through scalar() with JsonCpp's
// rules and errors.
bool View::asBool() const { return type() == Json::booleanValue ? node_->boolean : scalar().asBool(); }

double View::asDouble() const {
    switch (type()) {
    case Json::intValue: return static_cast<double>(node_->i);
    case Json::uintValue: return static_cast<double>(node_->u);
    case Json::realValue: return node_->d;
    default: return scalar().asDouble();
    }
}

std::int64_t View::asLargestInt() const { return type() == Json::intValue ? node_->i : scalar().asLargestInt(); }

std::uint64_t View::asLargestUInt() const { return type() == Json::uintValue ? node_->u : scalar().asLargestUInt(); }

std::string View::asString() const {
    if (type() == Json::stringValue)
        return std::string(node_->str, node_->strLen);
    return scalar().asString();
}

void View::getString(const char** begin, const char** end) const {
    *begin = node_ ? node_->str : nullptr;
    *end = node_ ? node_->str + node_->strLen : nullptr;
}

View View::find(std::string_view key) const {
    if (!isObject())
        return {};
    // Searches from the last member backwards, so with a repeated key the later member wins. The
    // search is linear in the member count.
    for (std::uint32_t k = node_->children.count; k-- > 0;) {
        const Node& n = arena_->at(node_->children.first + k);
        if (std::string_view(n.key, n.keyLen) == key)
            return View(arena_, &n);
    }
    return {};
}

View View::operator[](std::uint32_t index) const {
    // Out of range, or on a non-array, the result is an empty View rather than an error.
    if (!isArray() || index >= node_->children.count)
        return {};
    return View(arena_, &arena_->at(node_->children.first + index));
}

std::uint32_t View::size() const {
    // Scalars and empty Views report 0.
    return isArray() || isObject() ? node_->children.count : 0;
}

} // namespace zel::json
