#pragma once

#include "store/OrvoCursor.h"
#include "store/TabHora.h"

#include <vector>

class CDateTime;
class CSubEpoca;
class TEpoca;

// The cursor over the store's terms (table "Epocas"; the terms only, not their weeks). It changes
// the current term's sigla and start date, creates terms, writes and deletes a term's calendar
// weeks and finds a term. Each writing operation is one transaction (joining the caller's); the
// terms and weeks in memory change only once it has committed.
class OrvoCursorEpoca : public OrvoCursor {
public:
    explicit OrvoCursorEpoca(TabHora* tabHora);

    TEpoca* GetActual() const;
    // Forward only, hidden terms are stepped over.
    bool MoveNext() override;
    // The term with its weeks, name tables no other term uses, every row kept for it and its
    // code mappings; the records lose it as their first or last term. A week that is the current
    // term refuses the whole delete (shown).
    void Apaga() override;
    // The current term's sigla and start date; the date may not come after the first week's
    // (dataSemanas; 0.0 when the term has none).
    bool Altera(const QString& sigla, int ano, int mes, int dia, const CDateTime& dataSemanas);
    // A new term (pai 0) or week of term pai, with the current term's settings, or with the
    // defaults and new name tables when there is no current term; with a source term its
    // per-term tables are copied into it. A term becomes the current record; a week joins its
    // term's weeks and the current record stays. Inside a save of which it is a part, the new
    // term joins memory only when that save commits. criada, when given, receives its number.
    bool CopiaEpoca(const QString& sigla, int ano, int mes, int dia, int origem,
                    const TabHora::PartesCopia& partes, int pai, int* criada = nullptr);
    // The term's stored weeks made equal to the list: matched by start day (renamed), the others
    // deleted (never the current term: shown, kept), the new ones written. False when refused or
    // failed (shown). While a batch export runs, which reads the weeks, a list that would delete a
    // stored week is refused as a delete is, and one that would change a week as an update is.
    bool GravaSemanas(TEpoca* epoca, const std::vector<CSubEpoca*>& semanas);
    // Deletes the term's weeks but the current term (shown); false when that one was kept, or
    // when a batch export runs (RecusaApagarSemanas).
    bool ApagaSemanas(TEpoca* epoca);
    // While a batch export runs the stored weeks of a term may not be freed: true, with the
    // refusal shown, when the term has any.
    bool RecusaApagarSemanas(const TEpoca* epoca) const;
    // By record number, else by sigla (the first match when no date is given), else by start date.
    bool Procura(const QString& numero, const QString& sigla, const QString& data);

private:
    enum Resultado { TODAS, MANTIDA };
    // Inside the caller's transaction; memory changes deferred to its commit; a database error
    // reaches the caller. MANTIDA when the current term was kept (shown).
    Resultado ApagaSemanasEm(TEpoca* epoca, const std::vector<int>& excluidas);
    void ApagaTabelasNomes(int dias, int horas, int horasExtra);
    // GravaSemanas while a batch export runs: refused (false, shown) when the list would delete or
    // change a stored week, true when it would write nothing; no answer without an export.
    std::optional<bool> SemanasDuranteExportacao(const TEpoca* epoca,
                                                 const std::vector<CSubEpoca*>& semanas) const;
    void InsereLinha(const TEpoca& e);
};
