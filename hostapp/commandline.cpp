/*
 * Sorts a command's arguments into valued options, flags and plain words in one left-to-right pass
 * in the constructor, then answers lookups from what was stored. The lookups never see the
 * OptionSpec, so asking for a name the spec does not list looks the same as asking for an absent
 * option. Wrong input raises UsageError, both during the pass and in the lookups that demand a
 * value or a number.
 */
#include "commandline.h"

#include <algorithm>
#include <charconv>

namespace host {

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// "--name" made of letters, digits and hyphens; anything else (a statement starting with an SQL
// comment, say) is a plain word.
bool IsOption(const std::string& arg) {
    // The length test leaves a bare "--" as a plain word, and so is "-5", which has a single
    // hyphen.
    return arg.size() > 2 && arg.starts_with("--") &&
           std::all_of(arg.begin() + 2, arg.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-';
           });
}

} // namespace

CommandLine::CommandLine(const std::vector<std::string>& args, const OptionSpec& spec) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (IsOption(arg)) {
            const bool valued = Contains(spec.valued, arg) || Contains(spec.repeatable, arg);
            if (valued) {
                // The next argument is taken as the value whatever it looks like: "--db --force"
                // stores "--force" as the value of "--db" and sets no flag.
                if (i + 1 >= args.size())
                    throw UsageError(arg + " needs a value");
                if (values_.contains(arg) && !Contains(spec.repeatable, arg))
                    throw UsageError(arg + " given twice");
                values_[arg].push_back(args[++i]);
            } else if (Contains(spec.flags, arg)) {
                flags_.push_back(arg);
            } else {
                throw UsageError("unknown option " + arg);
            }
        } else if (spec.words) {
            words_.push_back(arg);
        } else {
            throw UsageError("unexpected argument '" + arg + "'");
        }
    }
}

std::optional<std::string> CommandLine::Value(const std::string& option) const {
    const auto it = values_.find(option);
    if (it == values_.end())
        return std::nullopt;
    // An entry comes into being only together with its first value, so the list is not empty here.
    // For a repeatable option this is the first value given.
    return it->second.front();
}

std::string CommandLine::Required(const std::string& option) const {
    const auto value = Value(option);
    // An empty value counts as absent here, although Value would return it.
    if (!value || value->empty())
        throw UsageError(option + " is required");
    return *value;
}

std::vector<std::string> CommandLine::Values(const std::string& option) const {
    const auto it = values_.find(option);
    return it == values_.end() ? std::vector<std::string>{} : it->second;
}

bool CommandLine::Flag(const std::string& flag) const {
    return Contains(flags_, flag);
}

int CommandLine::Integer(const std::string& option, int fallback, int minimum) const {
    const auto text = Value(option);
    if (!text)
        return fallback;
    int value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // from_chars stops at the first character that does not fit, so "12x" yields 12 with end at
    // the "x" and is refused by the end test. Empty text, a leading space or "+", and overflow set
    // error. The fallback above is returned without a check against minimum.
    if (error != std::errc() || end != text->data() + text->size() || value < minimum)
        throw UsageError(option + " must be a whole number of at least " + std::to_string(minimum) +
                         ", not '" + *text + "'");
    return value;
}

} // namespace host
