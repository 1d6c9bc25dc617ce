#pragma once

#include "interchange/TemposLectivos.h"

#include <QString>

#include <map>

class CTextoExportacao;
class Hora;
class TabHora;

// The INOVAR export: the open term's teachers' timetables as a text file of ";"-separated lines,
// one per lesson and per support lesson of a teacher, with the times of the teaching periods
// read from the hour names ("09:00 - 10:30"). Windows-1252 with CR LF line ends; a character it
// cannot hold is written as "?" and listed in one warning. The file is written under a temporary
// name and takes its own only when whole: a failure leaves no file and an existing one unchanged.
class CExport2Inovar {
public:
    explicit CExport2Inovar(TabHora* tab) : m_pTab(tab) {}

    // The teaching periods, with their places among them; false (message shown) at a name that
    // does not read.
    bool ReadTimeSlots();
    // Writes the file; false when nothing was written (message shown).
    bool Export(const QString& caminho);

    const std::map<int, TemposLectivos::STempo>& GetTimeSlots() const { return m_Tempos; }

    // The walk of one teacher's grids: the file's text, the teacher's code and the periods.
    struct Contexto {
        CTextoExportacao* texto = nullptr;
        QString codigo;
        const std::map<int, TemposLectivos::STempo>* tempos = nullptr;
    };
    // The lines of one cell of the lesson grid, and of the support grid.
    static void WriteLinhaAula(Contexto& contexto, int dia, int hora, const Hora* celula);
    static void WriteLinhaCurta(Contexto& contexto, int dia, int hora, const Hora* celula);

private:
    TabHora* m_pTab;
    std::map<int, TemposLectivos::STempo> m_Tempos;
};
