#pragma once

#include <array>
#include <charconv>
#include <string>
#include <vector>

namespace packer {

/// One line of a manifest: a verb, its operands, then options of the forms `flag`, `key=1` and `key=1,2`.
///
/// Reading an option takes it out, so whatever is left in the end was misspelt or misplaced.
class Statement {
public:
    /// "#" starts a comment. A line without words has an empty verb.
    explicit Statement(const std::string& line);

    const std::string& verb() const { return m_verb; }

    /// The next operand. Operands are read before any option.
    std::string takeOperand();
    /// Takes over the options of `defaults` that this statement does not set itself.
    void inherit(const Statement& defaults);

    bool takeFlag(const std::string& key);
    std::string takeText(const std::string& key, const std::string& fallback);

    /// Throws unless the option is missing or holds exactly N numbers that fit T.
    template <typename T, std::size_t N>
    std::array<T, N> takeNumbers(const std::string& key, std::array<T, N> numbers)
    {
        const std::string text = takeText(key, "");
        const char* next = text.data();
        const char* const end = next + text.size();
        for (std::size_t i = 0; i < N && !text.empty(); ++i) {
            const auto [stop, error] = std::from_chars(next, end, numbers[i]);
            if (error != std::errc{} || (i + 1 == N ? stop != end : *stop != ','))
                rejectValue(key, text);
            next = stop + 1;
        }
        return numbers;
    }

    template <typename T>
    T takeNumber(const std::string& key, T fallback)
    {
        return takeNumbers(key, std::array{fallback})[0];
    }

    /// Throws when a word has not been taken.
    void requireAllTaken() const;

private:
    [[noreturn]] static void rejectValue(const std::string& key, const std::string& text);

    std::string m_verb;
    std::vector<std::string> m_words;
};

} // namespace packer
