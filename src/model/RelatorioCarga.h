#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// The problems met while one term's model is built: each problem key (a class, a subject of a
// class, a teacher, a room of a class) is shown once per build in the error box; the rows that
// carry an already reported key are left out without a further box.
class CRelatorioCarga {
public:
    // Shows the box and records the key when the key is new; true when shown.
    bool Reporta(const QString& chave, const QString& primeiro, const QString& segundo = QString(),
                 const QString& terceiro = QString());
    // Records the key without showing anything (a report kept for a list); true when new.
    bool Regista(const QString& chave, const QString& mensagem);
    // For boxes shown by other code during the build (as they are joined): true, and the text
    // recorded, when this very text has not been shown in the build yet.
    bool MostraUmaVez(const QString& texto);
    bool Contem(const QString& chave) const { return m_chaves.contains(chave); }
    int GetCount() const { return static_cast<int>(m_chaves.size()); }
    // The messages in the order they were met, as shown.
    const QStringList& GetMensagens() const { return m_mensagens; }

private:
    QSet<QString> m_chaves;
    QSet<QString> m_textos;
    QStringList m_mensagens;
};
