#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <unordered_map>

// The rows of a table found by a text key in memory, read once. An import looks a record up per
// element, often by a column without an index of its own, where each look-up in the database
// would read the whole table and the import would take time growing with the square of the file.
// Keys compare as the database compares its text columns (COLLATE NOCASE: only the ASCII letters'
// case is folded); a key's first row is kept, as a filtered read would find it first. What the
// import itself writes is told to the index, so that it stays as the table is.
class CIndiceImportacao {
public:
    // Hands every row's key and value to `junta`, in the table's order.
    using Leitura = std::function<void(const std::function<void(const QString&, const QVariant&)>& junta)>;

    // Reads the table the first time only.
    void Le(const Leitura& leitura);
    // The value of the key's first row; null when there is none.
    const QVariant* Procura(const QString& chave) const;
    // A row the import appended: its value is the key's unless an earlier row holds the key.
    void Guarda(const QString& chave, const QVariant& valor);
    // The key's row that the import changed: its value is the new one.
    void Altera(const QString& chave, const QVariant& valor);
    // The table changed behind the index: read again at the next look-up.
    void Esquece();

    static QString Chave(const QString& texto);

private:
    std::unordered_map<QString, QVariant> m_Valores;
    bool m_bLido = false;
};
