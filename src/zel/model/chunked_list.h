#pragma once

#include <compare>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zel {

// A list whose copies share their storage. The elements sit in leaves of 32, under a tree of
// nodes of 32 children; every leaf but the last is full. Copying a list copies one pointer;
// changing an element copies only its leaf and the few nodes above it, and leaves the other copies
// as they were. So a history of many small edits of a large list costs a few kilobytes an edit,
// not a whole list.
//
// Reading by position walks the tree (three levels for a hundred thousand elements); walking in
// order goes leaf by leaf and costs about what walking a vector costs. The non-const element
// access unshares the path to the element, so read through a const reference where nothing is
// written. A list may be read by many threads at once; a change needs the list to itself, as for
// a vector.
template <class T> class ChunkedList {
    static constexpr unsigned BITS = 5;
    static constexpr std::size_t WIDTH = std::size_t{1} << BITS;
    static constexpr std::size_t MASK = WIDTH - 1;

    struct Node {
        std::vector<std::shared_ptr<Node>> kids; // in an inner node
        std::vector<T> items;                    // in a leaf
    };
    using NodePtr = std::shared_ptr<Node>;

public:
    using value_type = T;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using const_reference = const T&;
    using reference = const T&;

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;

        reference operator*() const { return *p_; }
        pointer operator->() const { return p_; }
        reference operator[](difference_type n) const { return (*list_)[i_ + static_cast<std::size_t>(n)]; }

        const_iterator& operator++() {
            ++i_;
            if ((i_ & MASK) == 0)
                seek();
            else
                ++p_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        const_iterator& operator--() {
            if ((i_ & MASK) == 0 || !p_) {
                --i_;
                seek();
            } else {
                --i_;
                --p_;
            }
            return *this;
        }
        const_iterator operator--(int) {
            const_iterator old = *this;
            --*this;
            return old;
        }
        const_iterator& operator+=(difference_type n) {
            i_ += static_cast<std::size_t>(n);
            seek();
            return *this;
        }
        const_iterator& operator-=(difference_type n) { return *this += -n; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.i_ == b.i_; }
        friend std::strong_ordering operator<=>(const const_iterator& a, const const_iterator& b) {
            return a.i_ <=> b.i_;
        }

    private:
        friend class ChunkedList;
        const_iterator(const ChunkedList* list, std::size_t i) : list_(list), i_(i) { seek(); }
        void seek() { p_ = i_ < list_->size_ ? &list_->leafAt(i_)->items[i_ & MASK] : nullptr; }

        const ChunkedList* list_ = nullptr;
        std::size_t i_ = 0;
        const T* p_ = nullptr; // element i_, or null past the end
    };
    using iterator = const_iterator;

    ChunkedList() = default;
    ChunkedList(std::initializer_list<T> init) {
        for (const T& x : init)
            push_back(x);
    }
    template <std::input_iterator It> ChunkedList(It first, It last) {
        for (; first != last; ++first)
            push_back(*first);
    }

    size_type size() const { return size_; }
    bool empty() const { return size_ == 0; }

    const T& operator[](size_type i) const { return leafAt(i)->items[i & MASK]; }
    // Unshares the path to the element first.
    T& operator[](size_type i) { return ownLeaf(i)->items[i & MASK]; }
    const T& at(size_type i) const {
        if (i >= size_)
            throw std::out_of_range("ChunkedList::at");
        return (*this)[i];
    }
    const T& front() const { return (*this)[0]; }
    T& front() { return (*this)[0]; }
    const T& back() const { return (*this)[size_ - 1]; }
    T& back() { return (*this)[size_ - 1]; }

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size_); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    void push_back(T x) { emplace_back(std::move(x)); }
    template <class... Args> T& emplace_back(Args&&... args) {
        if (!root_) {
            root_ = std::make_shared<Node>();
            shift_ = 0;
        } else if (size_ == (WIDTH << shift_)) {
            // Full: the tree grows a level at the top.
            auto top = std::make_shared<Node>();
            top->kids.push_back(std::move(root_));
            root_ = std::move(top);
            shift_ += BITS;
        }
        own(root_);
        Node* n = root_.get();
        for (unsigned s = shift_; s > 0; s -= BITS) {
            const std::size_t k = (size_ >> s) & MASK;
            if (k == n->kids.size())
                n->kids.push_back(std::make_shared<Node>());
            else
                own(n->kids[k]);
            n = n->kids[k].get();
        }
        if (n->items.capacity() < WIDTH)
            n->items.reserve(WIDTH);
        T& x = n->items.emplace_back(std::forward<Args>(args)...);
        ++size_;
        return x;
    }
    void pop_back() {
        own(root_);
        popLast(root_.get(), shift_);
        --size_;
        // Back to the height a list of this length is built with.
        while (shift_ > 0 && root_->kids.size() == 1) {
            NodePtr kid = root_->kids.front();
            root_ = std::move(kid);
            shift_ -= BITS;
        }
        if (size_ == 0)
            clear();
    }
    // Nothing to reserve: the list grows a leaf at a time.
    void reserve(size_type) {}
    void clear() {
        root_.reset();
        shift_ = 0;
        size_ = 0;
    }
    void swap(ChunkedList& other) noexcept {
        root_.swap(other.root_);
        std::swap(shift_, other.shift_);
        std::swap(size_, other.size_);
    }

    // The elements in order, as runs that lie together in memory: f(first, count), a leaf each.
    template <class F> void forEachRun(F&& f) const {
        if (root_)
            visit(root_.get(), shift_, f);
    }

    // Whether both lists have the same length and eq holds for every pair of elements at the same
    // position. Parts the two lists share are taken as equal without a look, so eq must hold for
    // an element and itself.
    template <class Eq> bool equalBy(const ChunkedList& other, Eq&& eq) const {
        if (size_ != other.size_)
            return false;
        if (size_ == 0)
            return true;
        return nodesEqual(root_.get(), other.root_.get(), shift_, eq);
    }

private:
    static void own(NodePtr& p) {
        if (p.use_count() != 1)
            p = std::make_shared<Node>(*p);
    }

    const Node* leafAt(std::size_t i) const {
        const Node* n = root_.get();
        for (unsigned s = shift_; s > 0; s -= BITS)
            n = n->kids[(i >> s) & MASK].get();
        return n;
    }

    Node* ownLeaf(std::size_t i) {
        own(root_);
        Node* n = root_.get();
        for (unsigned s = shift_; s > 0; s -= BITS) {
            NodePtr& kid = n->kids[(i >> s) & MASK];
            own(kid);
            n = kid.get();
        }
        return n;
    }

    // Drops the last element under n (owned), and the nodes that it leaves empty.
    static void popLast(Node* n, unsigned shift) {
        if (shift == 0) {
            n->items.pop_back();
            return;
        }
        NodePtr& kid = n->kids.back();
        own(kid);
        popLast(kid.get(), shift - BITS);
        if (kid->items.empty() && kid->kids.empty())
            n->kids.pop_back();
    }

    template <class F> static void visit(const Node* n, unsigned shift, F& f) {
        if (shift == 0) {
            f(n->items.data(), n->items.size());
            return;
        }
        for (const NodePtr& kid : n->kids)
            visit(kid.get(), shift - BITS, f);
    }

    // Lists of one length have trees of one shape.
    template <class Eq> static bool nodesEqual(const Node* a, const Node* b, unsigned shift, Eq& eq) {
        if (a == b)
            return true;
        if (shift == 0) {
            if (a->items.size() != b->items.size())
                return false;
            for (std::size_t i = 0; i < a->items.size(); ++i)
                if (!eq(a->items[i], b->items[i]))
                    return false;
            return true;
        }
        if (a->kids.size() != b->kids.size())
            return false;
        for (std::size_t k = 0; k < a->kids.size(); ++k)
            if (!nodesEqual(a->kids[k].get(), b->kids[k].get(), shift - BITS, eq))
                return false;
        return true;
    }

    NodePtr root_;
    unsigned shift_ = 0; // bits of the position used above the leaves
    std::size_t size_ = 0;
};

} // namespace zel
