#pragma once

// Raised when the data store cannot be created or a term cannot be loaded after the user has
// been told why (the error box has already been shown); the caller only gives up.
class CUserException {
public:
    CUserException() = default;
    virtual ~CUserException() = default;
};
