#pragma once

#include "meetings/ReuniaoDiaData.h"

#include <map>
#include <vector>

class TabHora;

// The meeting configurations of the current term with their days and hours, as the
// configuration page edits them: every record keyed by its IDDia. Every change is made here at
// once; Grava writes the whole table into ReuniaoDias and ReuniaoHoras in one transaction.
class CConfiguracoesReuniao {
public:
    // Reads the term's records (in the order "IDPai, Valor, IDDia") and their hours; the ids in
    // the order read. A database error is shown: what was read before it stays, and the hours are
    // not read then.
    std::vector<int> Carrega(TabHora* tabHora);

    CReuniaoDiaData* Procura(int id);
    const CReuniaoDiaData* Procura(int id) const;
    bool IsEmpty() const { return m_Registos.empty(); }
    // The largest IDDia plus 1; 1 when there is none.
    int NovoId() const;

    // A new configuration "Nova Reunião" with that description and duration; its id.
    int NovaConfiguracao(const QString& descricao, int duracao);
    // A new day "Novo Dia" of the configuration (or of the selected day's configuration), with its
    // description and duration; its id, or 0 when the id names no record.
    int NovoDia(int idSelecionado);
    // A new hour of the day at the time given (whole hours, minutes 0); its IDHora, or 0.
    int NovaHora(int idDia, int horaRelogio);
    // Renames a configuration.
    void Renomeia(int id, const QString& nome);
    // Dates a day from its label (d/m/yyyy): false, changing nothing, when the text is no date.
    bool DataDia(int id, const QString& texto);
    // Sets an hour from its label (H:MM[:SS], seconds dropped): false, changing nothing, when the
    // text is no time. An hour moved onto the time of another hour of the day is removed.
    bool EditaHora(int idDia, int idHora, const QString& texto);
    void RemoveHora(int idDia, int idHora);
    // Removes a record; a configuration takes its days with it.
    void Remove(int id);
    // The description or duration of a configuration, copied to its days; false when it was
    // already that (or the id names no configuration).
    bool SetDescricao(int idConfiguracao, const QString& descricao);
    bool SetDuracao(int idConfiguracao, int duracao);
    // The days of a configuration in ascending order of date (Valor).
    std::vector<int> DiasDe(int idConfiguracao) const;

    // Makes the term's rows of ReuniaoDias and ReuniaoHoras hold the table, in one transaction,
    // writing only what changed since the read (or the last write): a row left alone keeps its
    // stored bytes. A database error rolls back, is shown, and answers false.
    bool Grava(TabHora* tabHora);

    // The configurations of the current term (IDPai 0) in IDDia order, without hours. A database
    // error is shown and sets `falhou`; the configurations read before it are given.
    static std::vector<CReuniaoDiaData> LeConfiguracoes(TabHora* tabHora, bool* falhou = nullptr);
    // Whether the configuration has a saved plan (rows of Reunioes) in the current term; a
    // database error reaches the caller.
    static bool TemPlano(TabHora* tabHora, int idConfiguracao);

private:
    // Sets a field of a configuration and of its days; false when it already held the value.
    template <class T> bool SetNaConfiguracao(int idConfiguracao, T CReuniaoDiaData::*campo, const T& valor);

    int m_nNumEpoca = 0;
    std::map<int, CReuniaoDiaData> m_Registos;
    // The table as read or last written: what Grava compares with.
    std::map<int, CReuniaoDiaData> m_Lidos;
};
