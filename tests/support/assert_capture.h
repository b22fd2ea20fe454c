#pragma once

#include <string>
#include <vector>

namespace zel::test {

// The tests turn every failed wx assertion into a test failure, unless a test says it expects
// assertions: while an ExpectAssertions lives, they are recorded instead.
void installAssertHandler();

class ExpectAssertions {
public:
    ExpectAssertions();
    ~ExpectAssertions();
    ExpectAssertions(const ExpectAssertions&) = delete;
    ExpectAssertions& operator=(const ExpectAssertions&) = delete;

    // Each entry: the condition text, then " : " and the message when there is one.
    const std::vector<std::string>& seen() const { return seen_; }
    bool sawMessage(const std::string& text) const;
    void record(std::string text) { seen_.push_back(std::move(text)); }

private:
    std::vector<std::string> seen_;
    ExpectAssertions* previous_;
};

} // namespace zel::test
