#pragma once
// Exception types shared by the whole system.
#include <stdexcept>
#include <string>

// Raised by the text library (the file reader).
class EDxError : public std::runtime_error {
public:
    explicit EDxError(const std::string& msg) : std::runtime_error(msg) {}
};

// Raised by the application's own code (session, reruns, files).
class ESmError : public std::runtime_error {
public:
    explicit ESmError(const std::string& msg) : std::runtime_error(msg) {}
};
