#pragma once

#include <string>

// An error of the socket layer while connecting; the client turns it into a
// connection failure that shows this text as its detail.
class CSocketException {
public:
    explicit CSocketException(std::string text) : text(std::move(text)) {}
    const std::string& GetText() const { return text; }

private:
    std::string text;
};
