/*
 * Turns the words of a command into integers by a list of CtlArgSpec rules and describes the
 * allowed values for messages and usage. ParseCtlArgs pairs words and rules by position and stops
 * at the first word that fails. ParseOne and Range test the kinds of rule in the same order,
 * input, word list, number, so a new kind has to go into both.
 */
#include "ctl_values.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "codes.h"

namespace {

std::vector<std::string> Words(const char* list) {
    std::vector<std::string> words;
    std::stringstream in(list);
    std::string word;
    while (std::getline(in, word, '|')) words.push_back(word);
    return words;
}

std::string Range(const CtlArgSpec& rule) {
    if (rule.input) {
        return "SDI, HDMI, DVI, VGA, V2, V1 or 0..5";
    }
    if (rule.words) {
        std::vector<std::string> words = Words(rule.words);
        std::string text;
        for (size_t i = 0; i < words.size(); ++i) {
            // "a|b|c" becomes "a, b or c", and "off|on" becomes "off or on".
            text += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
        }
        return text;
    }
    std::string text = std::to_string(rule.low) + ".." + std::to_string(rule.high);
    // Negative means that nothing is excluded; parsed numbers have no sign, so the default -1
    // matches none of them.
    if (rule.excluded >= 0)
        text += " except " + std::to_string(rule.excluded);
    return text;
}

bool ParseOne(const std::string& word, const CtlArgSpec& rule, int& value) {
    if (rule.input) {
        value = ParseInputName(word.c_str());
        return value >= 0;
    }
    if (rule.words) {
        std::vector<std::string> words = Words(rule.words);
        for (size_t i = 0; i < words.size(); ++i) {
            if (word == words[i]) {
                value = static_cast<int>(i);
                return true;
            }
        }
        return false;
    }
    // The range is checked on the long, before the cast, so a huge number cannot wrap into the
    // range.
    long number = 0;
    if (!ParseCtlNumber(word, number) || number < rule.low || number > rule.high ||
        number == rule.excluded) {
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

}  // namespace

bool ParseCtlNumber(const std::string& text, long& value) {
    bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* digits = text.c_str() + (hex ? 2 : 0);
    // strtol would skip leading blanks and take a sign; asking for a digit first shuts both out. A
    // decimal "f" gets past this test, but strtol stops on it and the check of `end` refuses it.
    if (*digits == '\0' || !std::isxdigit(static_cast<unsigned char>(*digits)))
        return false;
    // strtol reports overflow through errno and never clears it, so an older error would be taken
    // for one.
    errno = 0;
    char* end = nullptr;
    value = std::strtol(digits, &end, hex ? 16 : 10);
    return errno == 0 && *end == '\0';
}

bool ParseCtlArgs(const std::vector<std::string>& words, const std::vector<CtlArgSpec>& specs,
                  std::vector<int>& values, std::string& error) {
    if (words.size() != specs.size()) {
        error = "takes " + std::to_string(specs.size()) + " argument" +
                (specs.size() == 1 ? "" : "s") + ", got " + std::to_string(words.size());
        return false;
    }
    // Sized first because ParseOne writes by index; when a word is refused, `values` stays partly
    // filled.
    values.assign(specs.size(), 0);
    for (size_t i = 0; i < specs.size(); ++i) {
        if (!ParseOne(words[i], specs[i], values[i])) {
            error = std::string(specs[i].name) + " must be " + Range(specs[i]) + ", got \"" +
                    words[i] + "\"";
            return false;
        }
    }
    return true;
}

std::string CtlArgUsage(const CtlArgSpec& rule) {
    if (rule.words)
        return rule.words;
    return rule.name;
}
