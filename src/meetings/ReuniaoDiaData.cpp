/*
 * Keeps the hours of one meeting day in a vector and looks them up by time or by id. AddHora
 * places a new hour by its time, while removal and change find theirs by id. The date is read from
 * the day's name each time it is asked for; m_Valor plays no part in it.
 */
#include "meetings/ReuniaoDiaData.h"

#include "db/tables/ReuniaoDiasSet.h"
#include "meetings/DatasReuniao.h"

#include <algorithm>

CReuniaoDiaData::CReuniaoDiaData(const CReuniaoDiasSet& rs)
    : m_NumEpoca(rs.m_NumEpoca), m_IDPai(rs.m_IDPai), m_IDDia(rs.m_IDDia),
      m_Nome(COrvoRecordset::Texto(rs.m_Nome)), m_Descricao(COrvoRecordset::Texto(rs.m_Descricao)),
      m_Duracao(rs.m_Duracao), m_Valor(rs.m_Valor) {}

bool MesmaHoraReuniao(const CDateTime& a, const CDateTime& b) {
    // Invalid times are turned away before the comparison; a null time goes on to it.
    if (a.GetStatus() == CDateTime::invalid || b.GetStatus() == CDateTime::invalid)
        return false;
    return a == b;
}

void CReuniaoDiaData::AddHora(const CReuniaoHoraData& hora) {
    // The comparison is strict, so an hour equal to one already held goes after it. An invalid
    // hour finds no place and goes to the end.
    const auto depois = std::find_if(m_Horas.begin(), m_Horas.end(), [&](const CReuniaoHoraData& h) {
        return hora.m_Hora.IsValid() && h.m_Hora.IsValid() && h.m_Hora > hora.m_Hora;
    });
    m_Horas.insert(depois, hora);
}

int CReuniaoDiaData::IndexOfHora(const CDateTime& hora) const {
    for (size_t i = 0; i < m_Horas.size(); ++i) {
        if (MesmaHoraReuniao(m_Horas[i].m_Hora, hora))
            return static_cast<int>(i);
    }
    return 0;
}

int CReuniaoDiaData::GetNovoIDHora() const {
    // Ids 1 and 3 give 4: gaps are not filled, but the largest id is given again once its hour has
    // been removed.
    int maior = 0;
    for (const CReuniaoHoraData& h : m_Horas)
        maior = std::max(maior, h.m_IDHora);
    return maior + 1;
}

void CReuniaoDiaData::RemoveHora(int idHora) {
    const auto h = std::find_if(m_Horas.begin(), m_Horas.end(),
                                [&](const CReuniaoHoraData& x) { return x.m_IDHora == idHora; });
    if (h != m_Horas.end())
        m_Horas.erase(h);
}

void CReuniaoDiaData::MudaHora(int idHora, const CDateTime& hora) {
    const auto h = std::find_if(m_Horas.begin(), m_Horas.end(),
                                [&](const CReuniaoHoraData& x) { return x.m_IDHora == idHora; });
    if (h != m_Horas.end())
        h->m_Hora = hora;
}

bool CReuniaoDiaData::GetData(CDateTime& data) const {
    return DatasReuniao::LeData(m_Nome, data);
}
