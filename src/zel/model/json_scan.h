#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <json/value.h>

namespace zel::json {

// A JSON reader over bytes in memory that accepts exactly what JsonCpp's lenient Reader
// (Json::Reader with its default features) accepts, with the same error texts and positions,
// without building a tree of the whole text: the caller takes the members of the top object
// one by one and the elements of its lists one at a time, each as a small tree that lives until
// the next one.

// The first child of a list or object in its arena, and how many there are.
struct Children {
    std::uint32_t first;
    std::uint32_t count;
};

// A value of such a small tree. Texts without escapes point into the text read; numbers are
// decoded as JsonCpp decodes them (whole numbers that fit as integers, the rest as reals).
struct Node {
    Json::ValueType type = Json::nullValue;
    bool boolean = false;
    union {
        std::int64_t i;
        std::uint64_t u;
        double d;
        Children children;
    };
    const char* str = nullptr; // text value
    std::size_t strLen = 0;
    const char* key = nullptr; // member name, when the node is a member of an object
    std::size_t keyLen = 0;

    Node() : i(0) {}
};

// Where the nodes of one small tree live; clear() makes room for the next.
class Arena {
public:
    void clear() {
        nodes_.clear();
        texts_.clear();
    }
    const Node& at(std::uint32_t index) const { return nodes_[index]; }

private:
    friend class Scanner;
    std::vector<Node> nodes_;
    std::deque<std::string> texts_; // decoded texts that held escapes
};

// A node with its arena: the interface of Json::Value the model reader uses.
class View {
public:
    View() = default;
    View(const Arena* arena, const Node* node) : arena_(arena), node_(node) {}

    Json::ValueType type() const { return node_ ? node_->type : Json::nullValue; }
    bool isNull() const { return type() == Json::nullValue; }
    bool isObject() const { return type() == Json::objectValue; }
    bool isArray() const { return type() == Json::arrayValue; }
    bool isString() const { return type() == Json::stringValue; }
    bool isInt() const;
    int asInt() const;
    bool asBool() const;
    double asDouble() const;
    std::int64_t asLargestInt() const;
    std::uint64_t asLargestUInt() const;
    // Texts of numbers and booleans as JsonCpp writes them.
    std::string asString() const;
    void getString(const char** begin, const char** end) const;

    // The last member of that name (a later one replaces an earlier one), or null.
    View find(std::string_view key) const;
    // Array elements by index; past the end, null.
    View operator[](std::uint32_t index) const;
    std::uint32_t size() const;
    template <class F> void forEachElement(F&& f) const {
        if (!isArray())
            return;
        for (std::uint32_t k = 0; k < node_->children.count; ++k)
            f(View(arena_, &arena_->at(node_->children.first + k)));
    }
    template <class F> void forEachMember(F&& f) const {
        if (!isObject())
            return;
        for (std::uint32_t k = 0; k < node_->children.count; ++k) {
            const Node& n = arena_->at(node_->children.first + k);
            f(std::string_view(n.key, n.keyLen), View(arena_, &n));
        }
    }

private:
    Json::Value scalar() const;

    const Arena* arena_ = nullptr;
    const Node* node_ = nullptr;
};

// A text that is not JSON: the message as JsonCpp's Reader formats it
// ("* Line 1, Column 15\n  Missing ..."), without the trailing line break.
class SyntaxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Lists and objects nest deeper than the limit given to scan().
class TooDeep : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the caller does with the members of the top object.
class RootHandler {
public:
    virtual ~RootHandler() = default;
    // The top value is not an object (it has been read whole and found well formed).
    virtual void notAnObject() = 0;
    // A member begins. Return true to take a list element by element (element() for each, or
    // notAList() with the whole value when it is no list); false to have its value read whole
    // and handed to value().
    virtual bool streams(std::string_view key) = 0;
    virtual void element(View v) = 0;
    virtual void notAList(View v) = 0;
    // The value of a member not streamed.
    virtual void value(std::string_view key, View v) = 0;
};

// Reads the text; throws SyntaxError where JsonCpp's Reader would fail, and TooDeep at the first
// list or object that opens more than maxDepth levels deep. What follows the top value is not
// read, as JsonCpp does not read it: the result is where it begins.
std::size_t scan(std::string_view text, RootHandler& handler, std::size_t maxDepth);

} // namespace zel::json
