#pragma once

#include "platform/DateTime.h"

// One meeting hour of a meeting day: a row of ReuniaoHoras. The time is a time of the zero day
// (its fraction of a day since midnight); the table keeps it in whole minutes.
class CReuniaoHoraData {
public:
    CReuniaoHoraData() = default;
    CReuniaoHoraData(int numEpoca, int idDia, int idHora, const CDateTime& hora)
        : m_NumEpoca(numEpoca), m_IDDia(idDia), m_IDHora(idHora), m_Hora(hora) {}

    int m_NumEpoca = 0;
    // The IDDia of its day.
    int m_IDDia = 0;
    // Unique within its day, from 1.
    int m_IDHora = 0;
    CDateTime m_Hora;
};
