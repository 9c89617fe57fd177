/*
 * Splits a manifest line into words and hands them out by position or by key, each successful read
 * removing its word so that the final check can throw on leftovers.
 */
#include "tools/packer/Statement.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace packer {
namespace {

std::string keyOf(const std::string& option)
{
    // Without a "=", find gives npos and substr keeps the whole word, so a flag is its own key.
    return option.substr(0, option.find('='));
}

} // namespace

Statement::Statement(const std::string& line)
{
    std::istringstream words(line.substr(0, line.find('#')));
    words >> m_verb;
    for (std::string word; words >> word;)
        m_words.push_back(word);
}

std::string Statement::takeOperand()
{
    // A word with "=" is an option and is refused, but a flag cannot be told from an operand here.
    if (m_words.empty() || keyOf(m_words.front()) != m_words.front())
        throw std::runtime_error("\"" + m_verb + "\" lacks an operand");
    std::string operand = m_words.front();
    m_words.erase(m_words.begin());
    return operand;
}

void Statement::rejectValue(const std::string& key, const std::string& text)
{
    throw std::runtime_error("bad value \"" + text + "\" for \"" + key + "\"");
}

void Statement::inherit(const Statement& defaults)
{
    for (const std::string& option : defaults.m_words)
        if (std::ranges::find(m_words, keyOf(option), keyOf) == m_words.end())
            m_words.push_back(option);
}

bool Statement::takeFlag(const std::string& key)
{
    return std::erase(m_words, key) > 0;
}

std::string Statement::takeText(const std::string& key, const std::string& fallback)
{
    const std::string prefix = key + '=';
    // A bare "key=" is passed over and a repeated key loses only its first word, so both stay
    // behind for requireAllTaken to reject.
    const auto option = std::ranges::find_if(
        m_words, [&](const std::string& word) { return word.starts_with(prefix) && word != prefix; });
    if (option == m_words.end())
        return fallback;
    std::string text = option->substr(prefix.size());
    m_words.erase(option);
    return text;
}

void Statement::requireAllTaken() const
{
    if (!m_words.empty())
        throw std::runtime_error("\"" + m_verb + "\" does not take \"" + m_words.front() + "\"");
}

} // namespace packer
