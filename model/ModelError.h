#pragma once
// The model's failure: the first line goes to the log after "ERROR", the details below it.
#include <stdexcept>
#include <string>
#include <vector>

class EModelError : public std::runtime_error {
public:
    explicit EModelError(const std::string& msg, std::vector<std::string> details = {})
        : std::runtime_error(msg), m_details(std::move(details))
    {
    }
    const std::vector<std::string>& Details() const { return m_details; }

private:
    std::vector<std::string> m_details;
};
