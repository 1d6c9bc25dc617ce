#pragma once

#include "meetings/ReuniaoHoraData.h"

#include <QString>

#include <vector>

class CReuniaoDiasSet;

// A meeting configuration (IDPai 0) or one of its meeting days (IDPai the configuration's
// IDDia): a row of ReuniaoDias with the day's hours, kept in ascending order of time. Copied by
// value, hours included.
class CReuniaoDiaData {
public:
    CReuniaoDiaData() = default;
    // The row the recordset stands on, without hours.
    explicit CReuniaoDiaData(const CReuniaoDiasSet& rs);

    bool IsConfiguracao() const { return m_IDPai == 0; }

    // Inserts the hour before the first valid hour that is later than it (both valid), else
    // appends it.
    void AddHora(const CReuniaoHoraData& hora);
    // Position of the first hour at that time (equal within half a second); 0 when none is,
    // the same answer as a match at the first position.
    int IndexOfHora(const CDateTime& hora) const;
    const CReuniaoHoraData& GetItemHora(int i) const { return m_Horas.at(static_cast<size_t>(i)); }
    int GetNumHoras() const { return static_cast<int>(m_Horas.size()); }
    // The largest hour id plus 1; 1 without hours.
    int GetNovoIDHora() const;
    // Removes the first hour with that id, if any.
    void RemoveHora(int idHora);
    // Sets the time of the first hour with that id; the order of the hours is not restored.
    void MudaHora(int idHora, const CDateTime& hora);
    // The day's date, read from its name (d/m/yyyy); false when the name is no date.
    bool GetData(CDateTime& data) const;

    int m_NumEpoca = 0;
    int m_IDPai = 0;
    // Unique within the term among configurations and days.
    int m_IDDia = 0;
    // A configuration's label, or a day's date written "%d/%m/%Y".
    QString m_Nome;
    // The configuration's "Reuniões de:" text, repeated on each of its days.
    QString m_Descricao;
    // Minutes of each meeting, repeated on each day.
    int m_Duracao = 0;
    // A day's date as a day number (0 for a configuration and a day never dated).
    double m_Valor = 0.0;
    std::vector<CReuniaoHoraData> m_Horas;
};

// Two meeting times are equal when both are valid and less than half a second apart, or both
// are null; two invalid times never are.
bool MesmaHoraReuniao(const CDateTime& a, const CDateTime& b);
