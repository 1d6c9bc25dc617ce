// Room search of the complete solution.

#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "model/DiscAtrib.h"
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/TSala.h"
#include "model/solucao/ArmazemModelo.h"
#include "model/solucao/SolucaoHorario.h"

#include <algorithm>
#include <utility>

namespace {

// Fits whose excess reaches this are never chosen.
constexpr int kSemFolga = 9999;

// Identity is tested first, so two null types match: a room without a type suits a request without
// one. A null against a real type never matches. Distinct objects match when their siglas are
// equal.
bool MesmoTipo(const TSala* a, const TSala* b) {
    if (a == b)
        return true;
    return a && b && a->GetSigla() == b->GetSigla();
}

const TSala* GetTipoSala(const Sala* sala) {
    return sala ? sala->GetTipo() : nullptr;
}

// The room type that the assignment's subject asks for its lesson type.
const TSala* TipoSalaDisc(const DiscAtrib* disc) {
    const Disciplina* disciplina = disc->GetDisciplina();
    return disciplina ? disciplina->GetTipoSala(disc->GetTipoAula().GetCode()) : nullptr;
}

// Cells of the term's stored lessons and room prohibitions on one day.
class OcupacaoBD {
public:
    // Without a store or database the list stays empty, so IsOcupada answers false for every cell.
    // Only hours from hora onwards are read, because the run checked later never looks back.
    // Without a term the query uses NumEpoca 0.
    void Load(ArmazemModelo* armazem, int dia, int hora) {
        CADODatabase* db = armazem ? armazem->GetDatabase() : nullptr;
        if (!db)
            return;
        const TEpoca* epoca = armazem->GetEpoca();
        const QVariantList params{epoca ? epoca->GetNumEpoca() : 0, dia, hora};
        // A table name cannot be a bound parameter, so it is put into the text from this fixed
        // list; the values are bound.
        for (const char* tabela : {"Aulas", "ProibicaoSalas"}) {
            CADORecordset rs(db);
            rs.Open(QStringLiteral("SELECT Sala, Hora FROM %1 WHERE NumEpoca=? AND Dia=? AND Hora>=?")
                        .arg(QLatin1String(tabela)),
                    params);
            while (!rs.IsEof()) {
                QString sala;
                int h = 0;
                rs.GetFieldValueString(QStringLiteral("Sala"), sala);
                rs.GetFieldValueInt(QStringLiteral("Hora"), h);
                m_Celulas.emplace_back(sala, h);
                rs.MoveNext();
            }
            rs.Close();
        }
    }

    // The stored keys compare without case, as the database does.
    bool IsOcupada(const QString& sala, int hora) const {
        return std::any_of(m_Celulas.begin(), m_Celulas.end(), [&](const std::pair<QString, int>& c) {
            return c.second == hora && c.first.compare(sala, Qt::CaseInsensitive) == 0;
        });
    }

private:
    std::vector<std::pair<QString, int>> m_Celulas;
};

} // namespace

// The room's capacity when n teaching hours from (dia, hora) are free in it,
// every break hour crossed on the way too; 0 otherwise.
static int CapacidadeCorrida(const SalaHorario* sala, const TEpoca* epoca, int dia, int hora, int n,
                             const OcupacaoBD* bd) {
    const int horas = sala->GetNumHoras();
    int capacidade = 0;
    int contadas = 0;
    // Breaks must be free but do not count towards n. With n = 2 from hour 4 and a break at 5,
    // hours 4, 5 and 6 are checked and the capacity read at 6 is returned.
    for (int h = hora; contadas < n && h <= horas; ++h) {
        capacidade = sala->GetCapacidadeLivre(dia, h, 1);
        if (capacidade == 0)
            return 0;
        if (bd && bd->IsOcupada(sala->GetNome(), h))
            return 0;
        // The term's marked hours decide when there is a term; otherwise the room's own teaching
        // hours do.
        const bool marcada = epoca ? epoca->IsHoraMarcada(h) : sala->IsHoraLectiva(h);
        if (marcada)
            ++contadas;
    }
    // A run that leaves the day does not fit.
    return contadas == n ? capacidade : 0;
}

SalaHorario* CSolucaoHorario::FindSalaLivre(const DiscAtrib* disc, int dia, int hora, int n) const {
    return FindSalaLivreEx(disc, dia, hora, n, {});
}

SalaHorario* CSolucaoHorario::FindSalaLivreEx(const DiscAtrib* disc, int dia, int hora, int n,
                                              const std::vector<SalaHorario*>& excluidas) const {
    if (!disc || n < 1)
        return nullptr;
    const TSala* tipo = TipoSalaDisc(disc);
    // Lesson type code 0 accepts a room of any type.
    const bool semTipoAula = disc->GetTipoAula().GetCode() == 0;
    const int alunos = disc->GetAlunos();
    const TEpoca* epoca = GetEpoca();
    int melhor = kSemFolga;
    SalaHorario* resultado = nullptr;
    for (SalaHorario* sala : m_Salas) {
        if (melhor == 0)
            break;
        if (!sala)
            continue;
        if (!semTipoAula && !MesmoTipo(GetTipoSala(sala->GetSala()), tipo))
            continue;
        // Null entries in the excluded list are ignored.
        if (std::any_of(excluidas.begin(), excluidas.end(),
                        [sala](const SalaHorario* e) { return e && sala->IsMesmaSala(e); }))
            continue;
        // No stored cells are passed, so only the occupation held in the room's own timetable
        // counts here.
        const int c = CapacidadeCorrida(sala, epoca, dia, hora, n, nullptr);
        // Best fit: for 28 students, rooms of 40, 30 and 30 leave 12, 2 and 2, and the first 30
        // wins because a tie does not replace it. Without c > 0, an occupied room would look like
        // a perfect fit for 0 students.
        if (c > 0 && c - alunos >= 0 && c - alunos < melhor) {
            melhor = c - alunos;
            resultado = sala;
        }
    }
    return resultado;
}

SalaHorario* CSolucaoHorario::FindMelhorSala(const TSala* tipo, int dia, int hora, int n, int alunos) const {
    // Leaves before the database is queried.
    if (n < 1)
        return nullptr;
    OcupacaoBD bd;
    // Loaded once before the loop, so the two queries do not repeat for each room.
    bd.Load(m_pArmazem, dia, hora);
    const TEpoca* epoca = GetEpoca();
    int melhor = kSemFolga;
    SalaHorario* resultado = nullptr;
    for (SalaHorario* sala : m_Salas) {
        if (melhor == 0)
            break;
        // Unlike in FindSalaLivreEx, the type is always compared: a null tipo finds only rooms
        // without a type.
        if (!sala || !MesmoTipo(GetTipoSala(sala->GetSala()), tipo))
            continue;
        // Here a room must be free both in its own timetable and in the stored cells.
        const int c = CapacidadeCorrida(sala, epoca, dia, hora, n, &bd);
        if (c > 0 && c - alunos >= 0 && c - alunos < melhor) {
            melhor = c - alunos;
            resultado = sala;
        }
    }
    return resultado;
}
