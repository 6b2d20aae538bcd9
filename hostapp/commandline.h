#pragma once
// The arguments of one qorda-host command: options with a value ("--db PATH"), repeatable
// options ("--param NAME=VALUE"), flags ("--force") and plain words, checked against what the
// command accepts.

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace host {

// Wrong usage of the command line: the message is shown with the command's usage, exit code 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct OptionSpec {
    std::vector<std::string> valued{};     // options taking a value, e.g. "--db"
    std::vector<std::string> repeatable{}; // valued options that may repeat, e.g. "--param"
    std::vector<std::string> flags{};      // options without a value, e.g. "--force"
    bool words = false;                    // whether plain words are accepted
};

class CommandLine {
public:
    // Raises UsageError for an unknown option, a missing value or an unexpected word.
    CommandLine(const std::vector<std::string>& args, const OptionSpec& spec);

    std::optional<std::string> Value(const std::string& option) const;
    std::string Required(const std::string& option) const; // UsageError when absent
    std::vector<std::string> Values(const std::string& option) const;
    bool Flag(const std::string& flag) const;
    const std::vector<std::string>& Words() const { return words_; }

    // A whole number of at least `minimum`, or `fallback` when the option is absent.
    int Integer(const std::string& option, int fallback, int minimum) const;

private:
    std::map<std::string, std::vector<std::string>> values_;
    std::vector<std::string> flags_;
    std::vector<std::string> words_;
};

} // namespace host
