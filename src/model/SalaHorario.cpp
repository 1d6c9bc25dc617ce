/*
 * Keeps the timetable of one room: class lessons, reservations, prohibitions and preferences live
 * in m_pGrelha, and further methods answer whether hours are free and who uses the room. Methods
 * that change the grid hold m_cs and finish with MarcaAlterado. The database methods work on the
 * stored lessons and leave the grid alone, so placing a lesson and storing its room are separate
 * calls. Rooms are compared by name, and a timetable without a room has an empty name and capacity
 * 0.
 */
#include "model/SalaHorario.h"

#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "model/AulaSala.h"
#include "model/Epoca.h"
#include "model/Links.h"
#include "model/Sala.h"
#include "model/solucao/ArmazemModelo.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/MessageHandler.h"

#include <algorithm>
#include <stdexcept>

using Guard = std::lock_guard<std::recursive_mutex>;

SalaHorario::SalaHorario(CSolucaoHorario* owner, Sala* sala, int dias, int horas)
    : TemHorario(dias, horas, TIPO_SALA, owner), m_pSala(sala) {}

QString SalaHorario::GetNome() const {
    return m_pSala ? m_pSala->GetSigla() : QString();
}

void SalaHorario::GetCodigo(QString& text) const {
    text = GetNome();
}

// The room legend setting of the term doubles as the switch for the non-teaching hours; without a
// term they are not used.
bool SalaHorario::UsaTemposNaoLectivos() const {
    const TEpoca* epoca = GetEpoca();
    return epoca && epoca->GetLegenda_Salas() != 0;
}

// The answer is the number of seats, not a plain yes: a free hour in a room for 30 gives 30, a
// taken or reserved one 0. A room whose capacity is 0 therefore reads as not free.
int SalaHorario::IsLivre(int dia, int hora) const {
    if (!TemHorario::IsLivre(dia, hora) || m_pGrelha->GetDia(dia).IsReservada(hora))
        return 0;
    return m_pSala ? m_pSala->GetCapacidade() : 0;
}

// The cast is unchecked, so the other timetable must be a room's. Null is allowed here, since
// IsMesmaSala tests for it, but not in IsLess, which reads the name at once.
bool SalaHorario::IsSame(const TemHorario* other) const {
    return IsMesmaSala(static_cast<const SalaHorario*>(other));
}

bool SalaHorario::IsLess(const TemHorario* other) const {
    return GetNome() < static_cast<const SalaHorario*>(other)->GetNome();
}

bool SalaHorario::IsMesmaSala(const SalaHorario* other) const {
    return other && GetNome() == other->GetNome();
}

// ---- Room lessons -------------------------------------------------------------------------

void SalaHorario::InsertAula(TurmaHorario* turma, DiscAtrib* disc, int dia, int hora) {
    // Does not ask whether the hour is free; the caller has to settle that first. The lock covers
    // the grid change and the counter together.
    Guard lock(m_cs);
    Dia& d = m_pGrelha->GetDia(dia);
    d.AddAula(new AulaSala(turma, disc), hora);
    m_pGrelha->SetAlterado();
    m_pGrelha->AddAulasColocadas(1);
    MarcaAlterado();
}

// Covers the hours from hora to hora + n - 1: hora = 3 and n = 2 fill hours 3 and 4 and raise the
// counter by 2. Each hour gets its own AulaSala, so one hour can later be removed without the
// others.
void SalaHorario::InsertAulas(TurmaHorario* turma, DiscAtrib* disc, int dia, int hora, int n) {
    Guard lock(m_cs);
    Dia& d = m_pGrelha->GetDia(dia);
    for (int h = hora; h < hora + n; ++h) {
        d.AddAula(new AulaSala(turma, disc), h);
        m_pGrelha->AddAulasColocadas(1);
    }
    m_pGrelha->SetAlterado();
    MarcaAlterado();
}

void SalaHorario::InsertReserva(int dia, int hora, const QString& texto) {
    Guard lock(m_cs);
    // A taken hour or one with a preference is left as it is, without any message to the caller.
    if (!TemHorario::IsLivre(dia, hora) || GetEscolha(dia, hora) != 0)
        return;
    m_pGrelha->AddReserva(new AulaSala(texto), dia, hora);
    MarcaAlterado();
}

// Turns the state of an hour into one number that RepoeMarca can put back: 0 for a prohibition, 1
// for a reservation, the negated level for a preference, so level 2 becomes -2. The first match
// wins, which makes a prohibition hide the other marks.
int SalaHorario::GetTipoHoraMarca(int dia, int hora) const {
    Guard lock(m_cs);
    const Hora* celula = m_pGrelha->GetDia(dia).GetHora(hora);
    if (!celula)
        return SemMarca;
    if (celula->IsProibida())
        return 0;
    if (celula->IsReservada())
        return 1;
    if (celula->GetEscolha() > 0)
        return -celula->GetEscolha();
    return SemMarca;
}

QString SalaHorario::GetTextoReserva(int dia, int hora) const {
    Guard lock(m_cs);
    const Hora* celula = m_pGrelha->GetDia(dia).GetHora(hora);
    if (!celula || !celula->IsReservada())
        return QString();
    // Class lessons placed in the hour later stand before the reservation.
    for (const Aula* aula : celula->GetAulas()) {
        // The hour can hold class lessons as well, so the reservation is searched for instead of
        // taking the first entry.
        const auto* reserva = dynamic_cast<const AulaSala*>(aula);
        if (reserva && reserva->IsReserva())
            return reserva->GetTextoReserva();
    }
    return QString();
}

// The reverse of GetTipoHoraMarca: -2 sets preference level 2 again. Every value outside -3 to 0
// ends in the reservation branch, so an hour without a mark should not be passed in. An hour
// already reserved keeps its present text.
void SalaHorario::RepoeMarca(int dia, int hora, int tipoHora, const QString& texto) {
    Guard lock(m_cs);
    if (tipoHora == 0) {
        m_pGrelha->SetProibicao(dia, hora);
    } else if (tipoHora >= -3 && tipoHora <= -1) {
        m_pGrelha->SetEscolha(dia, hora, -tipoHora);
    } else if (!m_pGrelha->GetDia(dia).IsReservada(hora)) {
        m_pGrelha->AddReserva(new AulaSala(texto), dia, hora);
    }
    MarcaAlterado();
}

void SalaHorario::RemoveAulaTurma(int dia, int hora) {
    Guard lock(m_cs);
    Dia& d = m_pGrelha->GetDia(dia);
    const AulaList* aulas = d.GetAulas(hora);
    // An empty hour is treated as a caller's error, because front() on an empty list is undefined.
    // The exception leaves before anything is changed, and the guard frees the lock.
    if (!aulas || aulas->empty())
        throw std::invalid_argument("SalaHorario::RemoveAulaTurma: célula sem aulas");
    // Takes out the first lesson of the hour. RemoveAulaHora returns a count, which is negated to
    // keep the number of placed lessons in step with the grid.
    m_pGrelha->AddAulasColocadas(-d.RemoveAulaHora(aulas->front(), hora));
    m_pGrelha->SetAlterado();
    d.ClearReserva(hora);
    MarcaAlterado();
}

// Returns false and changes nothing when the hour is not reserved. Otherwise only the reservation
// entry goes; class lessons in the same hour stay. The mark is cleared even if no matching entry
// is found.
bool SalaHorario::RemoveReserva(int dia, int hora) {
    Guard lock(m_cs);
    Dia& d = m_pGrelha->GetDia(dia);
    if (!d.IsReservada(hora))
        return false;
    if (const AulaList* aulas = d.GetAulas(hora)) {
        const auto reserva = std::find_if(aulas->begin(), aulas->end(), [](const Aula* aula) {
            const auto* item = dynamic_cast<const AulaSala*>(aula);
            return item && item->IsReserva();
        });
        if (reserva != aulas->end())
            m_pGrelha->AddAulasColocadas(-d.RemoveAulaHora(*reserva, hora));
    }
    d.ClearReserva(hora);
    d.SetAlterado(hora);
    m_pGrelha->SetAlterado();
    MarcaAlterado();
    return true;
}

// ---- Free-room questions ------------------------------------------------------------------

int SalaHorario::GetCapacidadeLivre(int dia, int hora, int n) const {
    // The day may be missing from the grid, in which case only IsOcupada decides. One blocked hour
    // makes the whole run count as taken. With n = 0 no hour is tested and the capacity comes
    // back, unlike in HasAulasNaBD.
    const Dia* d = m_pGrelha->FindDia(dia);
    for (int h = hora; h < hora + n; ++h) {
        if (IsOcupada(dia, h) || (d && (d->IsProibida(h) || d->IsReservada(h))))
            return 0;
    }
    return m_pSala ? m_pSala->GetCapacidade() : 0;
}

// Collects the modules of the classes that use the room in this hour, as candidates to be moved.
// An empty list afterwards can mean that there are none or that a fixed module blocks the room;
// the caller can't tell these apart from the list, and entries it held before are lost in the
// second case.
void SalaHorario::CheckAulasTurma(std::vector<Modulo*>& modulos, int dia, int hora, int duracao) const {
    const AulaList* aulas = m_pGrelha->GetDia(dia).GetAulas(hora);
    if (!aulas)
        return;
    for (const Aula* a : *aulas) {
        const TurmaHorario* turma = static_cast<const AulaSala*>(a)->GetTurma();
        // Entries without a class, such as reservations, have no module to move.
        if (!turma)
            continue;
        if (links::GetModulosSala(turma, modulos, dia, hora, duracao, this)) {
            // A fixed module holds the room there: nothing can be moved away.
            modulos.clear();
            return;
        }
    }
}

// ---- Teachers and classes in the room -----------------------------------------------------

int SalaHorario::CountProfessores() const {
    // Teachers are told apart by pointer here, while GetTextoTurmas compares them with
    // IsMesmoProfessor, so the two can disagree if one teacher has several objects. Prohibited and
    // reserved hours are passed over whole, class lessons in them included.
    std::vector<const ProfessorHorario*> vistos;
    std::vector<ProfessorHorario*> buffer;
    for (int d = 1; d <= m_pGrelha->GetNumDias(); ++d) {
        for (const Hora* h : m_pGrelha->GetDia(d).GetCells()) {
            if (h->IsProibida() || h->IsReservada())
                continue;
            for (const Aula* a : h->GetAulas()) {
                if (!a->GetDiscAtrib())
                    continue;
                for (const ProfessorHorario* p : links::GetProfessores(a->GetDiscAtrib(), buffer)) {
                    if (std::find(vistos.begin(), vistos.end(), p) == vistos.end())
                        vistos.push_back(p);
                }
            }
        }
    }
    return static_cast<int>(vistos.size());
}

// Builds one line per teacher, code and name split by a tab, in the order given by
// IsLessProfessor. Any former content of the text is replaced.
void SalaHorario::GetTextoTurmas(QString& text) const {
    std::vector<ProfessorHorario*> lista;
    std::vector<ProfessorHorario*> buffer;
    m_pGrelha->ForEachAula([&](int, int, const Aula* a) {
        if (!a->GetDiscAtrib())
            return;
        for (ProfessorHorario* p : links::GetProfessores(a->GetDiscAtrib(), buffer)) {
            const bool listed = std::any_of(lista.begin(), lista.end(), [p](const ProfessorHorario* q) {
                return links::IsMesmoProfessor(q, p);
            });
            if (listed)
                continue;
            // Inserts before the first teacher that should come later, which keeps the list sorted
            // at each step: with A and C listed, B goes before C, and D would go to the end.
            auto pos = std::find_if(lista.begin(), lista.end(),
                                    [p](const ProfessorHorario* q) { return links::IsLessProfessor(p, q); });
            lista.insert(pos, p);
        }
    });
    text.clear();
    for (const ProfessorHorario* p : lista)
        text +=
            links::GetCodigoProfessor(p) + QLatin1Char('\t') + links::GetNomeProfessor(p) + QLatin1Char('\n');
}

// Adds to the caller's list without clearing it and skips classes already there, so one list can
// be passed through several rooms to gather their classes once each.
void SalaHorario::GetAulas(std::vector<TurmaHorario*>& turmas) const {
    m_pGrelha->ForEachAula([&](int, int, const Aula* a) {
        TurmaHorario* turma = static_cast<const AulaSala*>(a)->GetTurma();
        if (turma && std::find(turmas.begin(), turmas.end(), turma) == turmas.end())
            turmas.push_back(turma);
    });
}

// ---- Database -----------------------------------------------------------------------------

namespace {

// "(Hora=3  OR Hora=4  OR Hora=5 )": the hours of a run as a filter term.
QString HoraTerms(int hora, int n) {
    // The brackets are needed because the term is joined to others with AND, which binds tighter
    // than OR; without them later hours would match for any room, day and term.
    QString text = QStringLiteral("(");
    for (int h = hora; h < hora + n; ++h) {
        if (h == hora)
            text += QStringLiteral("Hora=%1 ").arg(h);
        else
            text += QStringLiteral(" OR Hora=%1 ").arg(h);
    }
    return text + QLatin1Char(')');
}

// Database errors are not caught here and pass to the caller.
bool HasRows(CADODatabase* db, const QString& sql, const QVariantList& params) {
    CADORecordset rs(db);
    rs.Open(sql, params);
    const bool rows = rs.GetRecordCount() > 0;
    rs.Close();
    return rows;
}

int NumEpocaOf(const TEpoca* epoca) {
    return epoca ? epoca->GetNumEpoca() : 0;
}

} // namespace

// The result runs against the name: the capacity when the stored data leaves the run free, 0 when
// a lesson or a prohibition is found in any of its hours. It throws when there is no database,
// where SetSalaAulasBD and ClearSalaAulasBD simply return.
int SalaHorario::HasAulasNaBD(int dia, int hora, int n, ArmazemModelo* armazem) const {
    // A run of no hours asks about nothing: it finds no room free (and "()" is no SQL).
    if (n <= 0)
        return 0;
    CADODatabase* db = armazem ? armazem->GetDatabase() : nullptr;
    if (!db)
        throw CADOException(static_cast<int>(AdoError::NoConnection),
                            QStringLiteral("Sem ligação à base de dados."));
    const QString filter = QStringLiteral("NumEpoca=? AND Sala=? AND Dia=? AND ") + HoraTerms(hora, n);
    // The order must follow the question marks of the filter; the hours are already written into
    // the text as numbers. Both queries share this list.
    const QVariantList params{NumEpocaOf(armazem->GetEpoca()), GetNome(), dia};
    if (HasRows(db, QStringLiteral("SELECT * FROM Aulas WHERE ") + filter, params) ||
        HasRows(db, QStringLiteral("SELECT * FROM ProibicaoSalas WHERE ") + filter, params))
        return 0;
    return m_pSala ? m_pSala->GetCapacidade() : 0;
}

// Stores the room for a single hour, so a lesson of several hours needs a call for each. Database
// errors end in a message box and the caller gets no sign of them.
void SalaHorario::SetSalaAulasBD(int dia, int hora, const DiscAtrib* disc, ArmazemModelo* armazem) const {
    try {
        CADODatabase* db = armazem ? armazem->GetDatabase() : nullptr;
        if (!db)
            return;
        db->Execute(
            QStringLiteral("UPDATE Aulas SET Sala=? WHERE NumEpoca=? AND Turma=? AND Disciplina=? AND "
                           "TipoAula=? AND NumTurno=? AND Dia=? AND Hora=?"),
            {GetNome(), NumEpocaOf(armazem->GetEpoca()), links::GetNomeTurma(links::GetTurmaDisc(disc)),
             links::GetSiglaDisciplina(disc), links::GetSiglaTipoAula(disc), links::GetNumDivisao(disc), dia,
             hora});
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
    }
}

void SalaHorario::ClearSalaAulasBD(int dia, int hora, const DiscAtrib* disc, ArmazemModelo* armazem) const {
    try {
        CADODatabase* db = armazem ? armazem->GetDatabase() : nullptr;
        if (!db)
            return;
        // The room is part of the condition, unlike in SetSalaAulasBD: a row that already carries
        // another room keeps it, and only this room's own entry is emptied.
        db->Execute(
            QStringLiteral("UPDATE Aulas SET Sala='' WHERE NumEpoca=? AND Turma=? AND Disciplina=? AND "
                           "TipoAula=? AND NumTurno=? AND Sala=? AND Dia=? AND Hora=?"),
            {NumEpocaOf(armazem->GetEpoca()), links::GetNomeTurma(links::GetTurmaDisc(disc)),
             links::GetSiglaDisciplina(disc), links::GetSiglaTipoAula(disc), links::GetNumDivisao(disc),
             GetNome(), dia, hora});
    } catch (const CADOException& e) {
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
    }
}

// Stores the legend position under the room's name. The Impressao column receives 1 while the
// timetable is marked as changed and 0 otherwise.
std::optional<QString> SalaHorario::GravaLegenda() {
    return GravaLinhaLegenda(QStringLiteral("LegendaSalas"), QStringLiteral("Sala"), GetNome(),
                             {QStringLiteral("Px"), QStringLiteral("Py"), QStringLiteral("Impressao")},
                             {m_nLegendaX, m_nLegendaY, IsAlterado() ? 1 : 0});
}
