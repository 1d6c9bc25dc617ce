#pragma once

#include <QString>

#include <memory>
#include <optional>

// Where the password of the mail server is kept when the user asks for it: the desktop's keyring
// (the Secret Service, through libsecret). Nothing else of the program stores it. Tests install
// a store of their own.
class CCofreSenhas {
public:
    virtual ~CCofreSenhas() = default;
    // The password kept for the user at the server; none when none is kept or no keyring answers.
    virtual std::optional<QString> Le(const QString& servidor, const QString& utilizador) = 0;
    // Keeps the password; false when no keyring answers (it is then asked each time).
    virtual bool Guarda(const QString& servidor, const QString& utilizador, const QString& senha) = 0;
    // Forgets a kept password.
    virtual void Esquece(const QString& servidor, const QString& utilizador) = 0;

    // The store in use: the keyring unless another was installed. Null restores the keyring.
    static std::shared_ptr<CCofreSenhas> Current();
    static std::shared_ptr<CCofreSenhas> Install(std::shared_ptr<CCofreSenhas> cofre);
};
