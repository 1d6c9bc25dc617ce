/*
 * Keeps mail passwords in the desktop's keyring through libsecret's synchronous calls, which block
 * until the keyring answers. Every entry is found by the pair of server and user, so the three
 * operations must pass the same attributes. Current and Install share one global pointer under a
 * mutex, and the libsecret store is made only when first needed.
 */
#include "meetings/CofreSenhas.h"

#include "platform/TrcLogger.h"

// GLib names a member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <mutex>

namespace {

// Built once and kept for the whole run. The attributes left zeroed end the list that libsecret
// reads. Changing the schema's name or attributes would stop the entries already kept from being
// found.
const SecretSchema* Esquema() {
    static const SecretSchema esquema = [] {
        SecretSchema e{};
        e.name = "pt.zelt.orvo.Email";
        e.flags = SECRET_SCHEMA_NONE;
        e.attributes[0] = {"servidor", SECRET_SCHEMA_ATTRIBUTE_STRING};
        e.attributes[1] = {"utilizador", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return e;
    }();
    return &esquema;
}

// The keyring's failure goes to the trace log without any secret.
void RegistaErro(const char* operacao, GError* erro) {
    // Null means that the call reported no error, so callers can pass their pointer without a
    // test.
    if (!erro)
        return;
    CTrcLogger::Log(2, "CCofreSenhas::%s(): %s", operacao, erro->message);
    g_error_free(erro);
}

class CCofreLibsecret : public CCofreSenhas {
public:
    std::optional<QString> Le(const QString& servidor, const QString& utilizador) override {
        GError* erro = nullptr;
        // The attributes are pairs of name and value closed by the final nullptr, without which
        // the call would read past its arguments.
        gchar* senha =
            secret_password_lookup_sync(Esquema(), nullptr, &erro, "servidor", servidor.toUtf8().constData(),
                                        "utilizador", utilizador.toUtf8().constData(), nullptr);
        RegistaErro("Le", erro);
        // Having no entry isn't an error for libsecret: the result is null with erro unset, so
        // nothing is logged.
        if (!senha)
            return std::nullopt;
        const QString texto = QString::fromUtf8(senha);
        // The password is copied to a QString first, as libsecret's own function wipes its buffer
        // while freeing it.
        secret_password_free(senha);
        return texto;
    }

    bool Guarda(const QString& servidor, const QString& utilizador, const QString& senha) override {
        GError* erro = nullptr;
        // The label is what a keyring manager shows to the user; look-ups go by the attributes and
        // not by it.
        const QString rotulo = QStringLiteral("ORVO: email %1@%2").arg(utilizador, servidor);
        const gboolean feito = secret_password_store_sync(
            Esquema(), SECRET_COLLECTION_DEFAULT, rotulo.toUtf8().constData(), senha.toUtf8().constData(),
            nullptr, &erro, "servidor", servidor.toUtf8().constData(), "utilizador",
            utilizador.toUtf8().constData(), nullptr);
        RegistaErro("Guarda", erro);
        return feito;
    }

    // The result isn't reported to the caller; a failure only reaches the log.
    void Esquece(const QString& servidor, const QString& utilizador) override {
        GError* erro = nullptr;
        secret_password_clear_sync(Esquema(), nullptr, &erro, "servidor", servidor.toUtf8().constData(),
                                   "utilizador", utilizador.toUtf8().constData(), nullptr);
        RegistaErro("Esquece", erro);
    }
};

std::mutex g_mutex;
std::shared_ptr<CCofreSenhas> g_cofre;

} // namespace

// Returns a shared pointer, so a caller's store stays alive even if another is installed
// meanwhile. The mutex guards the pointer, not the calls made on the store.
std::shared_ptr<CCofreSenhas> CCofreSenhas::Current() {
    std::lock_guard lock(g_mutex);
    if (!g_cofre)
        g_cofre = std::make_shared<CCofreLibsecret>();
    return g_cofre;
}

std::shared_ptr<CCofreSenhas> CCofreSenhas::Install(std::shared_ptr<CCofreSenhas> cofre) {
    std::lock_guard lock(g_mutex);
    // The previous store goes back to the caller, who can install it again later. It is null when
    // none had been made or installed yet.
    std::shared_ptr<CCofreSenhas> anterior = g_cofre;
    g_cofre = std::move(cofre);
    return anterior;
}
