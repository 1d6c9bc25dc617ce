/*
 * Keeps the rooms table, the in-memory room list and the current solution's room timetables
 * consistent. A room is keyed by its sigla, so renaming one also renames the stored references to
 * it, and deleting one removes its timetable from the solution as well. Adding and changing
 * validate first, write in a transaction, and touch memory only once that has succeeded.
 */
#include "store/OrvoCursorSala.h"

#include "db/DbUtil.h"
#include "model/Epoca.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/TSala.h"
#include "model/solucao/SolucaoHorario.h"
#include "store/CodigoValidacao.h"
#include "store/ReferenciasRegistos.h"
#include "store/TabHora.h"

OrvoCursorSala::OrvoCursorSala(TabHora* tabHora) : OrvoCursor(tabHora, QStringLiteral("Salas")) {
    m_nCount = static_cast<int>(tabHora->GetSalas().size());
}

Sala* OrvoCursorSala::GetActual() const {
    return Elemento(m_pTabHora->GetSalas());
}

void OrvoCursorSala::Apaga() {
    const Sala* s = GetActual();
    if (!s)
        return;
    const int pos = m_nPosicao;
    // A copy, since the callbacks below use it for the row, its references and the timetable
    // lookup.
    const QString sigla = s->GetSigla();
    ApagaDaLista<Sala>(
        m_pTabHora->ListaSalas(), [&] { return m_pTabHora->ValidaApagaSala(pos); },
        [&] {
            m_pTabHora->ExecutaSQL(QStringLiteral("DELETE FROM Salas WHERE Sigla=?"), {sigla});
            // Its legend, marks and reservations go; preferred and meeting rooms lose it.
            ReferenciasRegistos::Apaga(*m_pTabHora, ReferenciasRegistos::Sala,
                                       ReferenciasRegistos::Chave::Texto(sigla));
        },
        [&](Sala*) {
            // The room's timetable goes before the record it points at, and with it every
            // reference to it (the undo records of timetable edits may hold one).
            if (SalaHorario* horario = m_pTabHora->GetSalaHorario(sigla)) {
                m_pTabHora->LimpaCmdHorario();
                m_pTabHora->GetSolucao()->RemoveSalaHorario(horario, true);
            }
        });
}

// Tries the number, then the sigla, then the type, each only when the one before found nothing: a
// sigla that matches no room still falls through to the type. Empty siglas and types are skipped,
// as are rooms without a type when searching by type.
bool OrvoCursorSala::Procura(const QString& numero, const QString& sigla, const QString& tipo) {
    if (ProcuraNumero(numero))
        return true;
    if (!sigla.isEmpty() && ProcuraPrimeiro(m_pTabHora->GetSalas(),
                                            [&](const Sala& s) { return MesmaChave(s.GetSigla(), sigla); }))
        return true;
    return !tipo.isEmpty() && ProcuraPrimeiro(m_pTabHora->GetSalas(), [&](const Sala& s) {
        return s.GetTipo() && MesmaChave(s.GetTipo()->GetSigla(), tipo);
    });
}

bool OrvoCursorSala::Insere(const QString& siglaDada, const QString& tipo, int capacidade,
                            TEpoca* epocaInicio, TEpoca* epocaFim, const QString& codigo) {
    // Trimmed before validation, so that the check, the stored key and the object in memory all
    // use the same sigla.
    const QString sigla = siglaDada.trimmed();
    if (m_pTabHora->ValidaInsereSala(sigla, tipo, capacidade, codigo) != VALIDACAO_OK)
        return false;
    if (!EmTransaccao([&] {
            // A room without a last term is stored with Epoca_Fim 0.
            return InsereLinha(QStringLiteral("SELECT Sigla FROM Salas WHERE Sigla=?"), sigla,
                               QStringLiteral("INSERT INTO Salas (Sigla, Tipo, Capacidade, Epoca_Inicio, "
                                              "Epoca_Fim, Codigo) VALUES (?, ?, ?, 0, ?, ?)"),
                               {sigla, tipo, capacidade, epocaFim ? epocaFim->GetNumEpoca() : 0, codigo});
        }))
        return false;
    auto sala = std::make_unique<Sala>(sigla, m_pTabHora->GetTipoSala(tipo), capacidade, epocaInicio,
                                       epocaFim, codigo.trimmed());
    const TEpoca* epoca = m_pTabHora->GetCurrentEpoca();
    // A timetable is made only when there is a solution and a current term in which the room is
    // active; otherwise the room just joins the list.
    if (CSolucaoHorario* solucao = m_pTabHora->GetSolucao();
        solucao && epoca && sala->IsActiveInEpoca(epoca)) {
        // The timetable keeps working with this room pointer after the move into the list below,
        // because moving the unique_ptr changes the owner and not the object's address. Its size
        // comes from the current term's days and hours.
        auto* horario =
            new SalaHorario(solucao, sala.get(), epoca->GetNumero_Dias(), epoca->GetNumero_Horas());
        m_pTabHora->CarregaLinhasSala(horario);
        solucao->AddSala(horario);
        solucao->SetBuilt(false);
    }
    m_pTabHora->ListaSalas().push_back(std::move(sala));
    AcrescentaActual();
    return true;
}

// Answers true without doing anything when there is no current room.
bool OrvoCursorSala::Altera(const QString& siglaDada, const QString& tipo, int capacidade,
                            TEpoca* epocaInicio, TEpoca* epocaFim, const QString& codigo) {
    Sala* s = GetActual();
    if (!s)
        return true;
    const QString sigla = siglaDada.trimmed();
    TSala* tipoSala = m_pTabHora->GetTipoSala(tipo);
    // The sigla is compared after trimming, so " A1 " entered for room A1 counts as unchanged. The
    // type is compared as the object found for the given sigla.
    const bool igual = sigla == s->GetSigla() && tipoSala == s->GetTipo() &&
                       capacidade == s->GetCapacidade() && epocaFim == s->GetEpocaFim() &&
                       codigo == s->GetCodigo();
    if (const auto r = AlteracaoDuranteExportacao(!igual))
        return *r;
    const int r = m_pTabHora->ValidaAlteraSala(s, sigla, capacidade, epocaFim, codigo);
    if (r != VALIDACAO_OK && r != VALIDACAO_CHAVE_MODIFICADA)
        return false;
    // The old key is needed twice in the transaction: to find the row, even when its Sigla column
    // is itself being changed, and to rename the references.
    const QString antiga = s->GetSigla();
    // Builds the same set of columns for the old and the new values, so the two can be compared
    // one by one: a capacity going from 30 to 40 with all else equal leaves Capacidade as the only
    // difference.
    const auto colunas = [](const QString& siglaDada, const QString& tipoDado, int capacidadeDada,
                            const TEpoca* fim, const QString& codigoDado) {
        // A cleared last term is written as 0.
        return ColunasValores{{QStringLiteral("Sigla"), siglaDada},
                              {QStringLiteral("Tipo"), tipoDado},
                              {QStringLiteral("Capacidade"), capacidadeDada},
                              {QStringLiteral("Epoca_Fim"), fim ? fim->GetNumEpoca() : 0},
                              {QStringLiteral("Codigo"), codigoDado}};
    };
    if (!EmTransaccao([&] {
            // Only the columns the user changed: what another program saved in the others stays.
            ActualizaColunasAlteradas(m_pTabHora->GetDatabase(), QStringLiteral("Salas"),
                                      {{QStringLiteral("Sigla"), antiga}},
                                      colunas(antiga, s->GetTipo() ? s->GetTipo()->GetSigla() : QString(),
                                              s->GetCapacidade(), s->GetEpocaFim(), s->GetCodigo()),
                                      colunas(sigla, tipo, capacidade, epocaFim, codigo));
            // In the same transaction as the row, so that the room and the references to its sigla
            // change together or not at all.
            ReferenciasRegistos::Renomeia(*m_pTabHora, ReferenciasRegistos::Sala, antiga, sigla);
            return true;
        }))
        return false;
    // Reached only after the transaction succeeded; until then the room keeps its old values,
    // which the column comparison reads.
    s->Set(sigla, tipoSala, capacidade, epocaInicio, epocaFim, codigo);
    return true;
}
