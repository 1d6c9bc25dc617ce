#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TabHora;

// A position over one of the store's arrays, named after the table the array mirrors. The record
// forms walk it (first, previous, next, last), show its current record, size their text boxes by
// the table's columns and delete the current record with the rows that depend on it. A subclass
// per table binds its array and adds the table's validated insert, update and find.
//
// The cursor does not own the array; its own inserts and deletes keep the array, its count and
// its position in step. The position is 0-based (-1: no current record); GetPosicao answers it
// 1-based. Every move that cannot move beeps.
class OrvoCursor {
public:
    OrvoCursor(TabHora* tabHora, const QString& tabela);
    OrvoCursor(const OrvoCursor&) = delete;
    OrvoCursor& operator=(const OrvoCursor&) = delete;
    virtual ~OrvoCursor();

    // True when the position moved; false after a beep.
    virtual bool MoveNext();
    virtual bool MovePrev();
    // Beep when the cursor is empty.
    virtual void MoveFirst();
    virtual void MoveLast();
    // The cursor becomes empty; the array stays bound.
    void Reset();
    int GetPosicao() const { return m_nPosicao + 1; }
    int GetCount() const { return m_nCount; }
    // Deletes the current record with its dependent rows, in one transaction; every refusal and
    // failure is shown, and leaves database and memory as they were.
    virtual void Apaga() {}
    // The declared size of a column of the table; 0 for a cursor without a table (no database
    // touched) and after a database error (shown).
    int GetTamanhoCampo(const QString& coluna) const;
    QString GetTabela() const { return m_sTabela; }

protected:
    // Whether there is a current record: records, and a position on one of them.
    bool HasActual() const { return m_nCount > 0 && m_nPosicao >= 0 && m_nPosicao < m_nCount; }
    template <class T> T* Elemento(const std::vector<std::unique_ptr<T>>& lista) const {
        return HasActual() && m_nPosicao < static_cast<int>(lista.size())
                   ? lista[static_cast<size_t>(m_nPosicao)].get()
                   : nullptr;
    }
    // The common delete: the check (0 goes on), then the statements, in one transaction; after
    // the commit the record leaves the array and the count, the position moves back when it was
    // on the last record, and 'depois' runs (before the record object is destroyed).
    template <class T>
    void ApagaDaLista(std::vector<std::unique_ptr<T>>& lista, const std::function<int()>& verifica,
                      const std::function<void()>& instrucoes, const std::function<void(T*)>& depois = {});
    // The check and the statements of a delete in one transaction; true when it committed.
    bool ApagaEmTransaccao(const std::function<int()>& verifica, const std::function<void()>& instrucoes);
    // A record number text: its leading decimal integer n, when 1..count, makes record n current.
    // A text below 1, or not a number, is no record number: false, nothing moved.
    bool ProcuraNumero(const QString& numero);
    // The first element from the start for which 'igual' holds becomes current.
    template <class T, class F>
    bool ProcuraPrimeiro(const std::vector<std::unique_ptr<T>>& lista, F&& igual) {
        for (int i = 0; i < m_nCount && i < static_cast<int>(lista.size()); ++i)
            if (lista[static_cast<size_t>(i)] && igual(*lista[static_cast<size_t>(i)])) {
                m_nPosicao = i;
                return true;
            }
        return false;
    }
    // The records' passages through the export gate (store/EscritoresExportacao.h).
    // While a batch export runs a record may not be freed (its copies still read the records):
    // the delete is refused with a box. True when refused.
    bool RecusaDuranteExportacao() const;
    // Nor may a record change under the export: an update that would change the record is refused
    // with a box (false), one that would change nothing writes nothing (true). No answer while no
    // export runs: the update goes on.
    std::optional<bool> AlteracaoDuranteExportacao(bool alterado) const;
    // The statements of an insert or update in one transaction; true when it committed (a
    // database error has been shown otherwise).
    bool EmTransaccao(const std::function<bool()>& instrucoes);
    // The row of a new record, inside the insert's transaction: written unless the table holds a row
    // with that key already (one the store did not load, as a record whose links the load refused,
    // or the key in other letter case); then the key violation is shown and nothing is written, so
    // that no record stands in memory for another record's row. True when written.
    bool InsereLinha(const QString& procura, const QVariant& chave, const QString& insere,
                     const QVariantList& valores);
    // The count and position after the record at the position left the array.
    void RetiraActual();
    // The new last element of the array is the current record.
    void AcrescentaActual();

    TabHora* m_pTabHora;
    QString m_sTabela;
    int m_nCount = 0;
    int m_nPosicao = -1;
};

template <class T>
void OrvoCursor::ApagaDaLista(std::vector<std::unique_ptr<T>>& lista, const std::function<int()>& verifica,
                              const std::function<void()>& instrucoes,
                              const std::function<void(T*)>& depois) {
    if (!Elemento(lista) || !ApagaEmTransaccao(verifica, instrucoes))
        return;
    std::unique_ptr<T> registo = std::move(lista[static_cast<size_t>(m_nPosicao)]);
    lista.erase(lista.begin() + m_nPosicao);
    RetiraActual();
    if (depois)
        depois(registo.get());
}
