/*
 * Builds the teacher report block by block, producing the screen texts and a differently shaped
 * export side by side. Each teacher's header line is added first with an empty total, the
 * assignment and duty lines follow while the total grows, and the header is then completed through
 * its saved index. Groups taught together are reduced to one assignment by Atribuicoes and
 * described by Turmas and Descricoes. Whether the term has weeks changes the column count, the
 * source of the hours and the export width, so these must change together.
 */
#include "reports/CDocAtribListView.h"

#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/GrupoDisc.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "reports/ReportListas.h"
#include "store/TabHora.h"

#include <algorithm>
#include <functional>
#include <set>

namespace {

// Shared by Turmas and Descricoes, which differ in the text function alone. Members the teacher
// does not teach are skipped, and repeats are dropped by text, not by identity: members in 10A,
// 10B and 10A give "10A / 10B".
QString Juntos(const DiscAtrib* disc, const ProfessorHorario* professor,
               const std::function<QString(const DiscAtrib*)>& texto) {
    const GrupoDisc* grupo = disc->GetGrupo();
    if (!grupo)
        return texto(disc);
    QStringList partes;
    for (const DiscAtrib* membro : grupo->GetMembros()) {
        if (membro && membro->HasProfessor(professor) && !partes.contains(texto(membro)))
            partes << texto(membro);
    }
    return partes.join(QStringLiteral(" / "));
}

QString NomeTurma(const DiscAtrib* disc) {
    return disc->GetTurma() ? disc->GetTurma()->GetNome() : QString();
}

} // namespace

// Works on a copy of the teacher's list. For every assignment kept, later entries that match a
// member of its group are removed, so with A1 and A2 in one group the list A1, B, A2 becomes A1,
// B.
std::vector<DiscAtrib*> CDocAtribListView::Atribuicoes(const ProfessorHorario* professor) {
    std::vector<DiscAtrib*> discs = professor->GetDiscAtribs();
    std::erase(discs, nullptr);
    for (size_t b = 0; b < discs.size(); ++b) {
        const GrupoDisc* grupo = discs[b]->GetGrupo();
        if (!grupo)
            continue;
        for (const DiscAtrib* membro : grupo->GetMembros()) {
            // Runs backwards so that erasing does not disturb the positions still to be visited,
            // and stops above b so that the kept assignment never removes itself. A null member
            // ends the loop at once.
            for (size_t i = discs.size() - 1; membro && i > b; --i) {
                if (discs[i]->IsMesmaDisc(membro))
                    discs.erase(discs.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    return discs;
}

QString CDocAtribListView::Turmas(const DiscAtrib* disc, const ProfessorHorario* professor) {
    return Juntos(disc, professor, NomeTurma);
}

QString CDocAtribListView::Descricoes(const DiscAtrib* disc, const ProfessorHorario* professor) {
    return Juntos(disc, professor, [](const DiscAtrib* d) { return d->GetDescricao(); });
}

// The teachers are taken by value because the list is stripped of nulls and sorted here without
// touching the caller's vector.
ReportTable CDocAtribListView::Constroi(TabHora* tab, std::vector<ProfessorHorario*> professores,
                                        const QString& titulo) {
    const TEpoca* epoca = tab->GetEpoca();
    const bool conta = ReportListas::ContaHorasExtra(epoca);
    const bool semanas = ReportListas::TemSemanas(epoca);
    const std::vector<TEpoca*> listaSemanas = semanas ? epoca->GetSemanas() : std::vector<TEpoca*>();
    const auto d2 = [](double v) { return ReportTable::Decimal(v, 2); };

    ReportTable t;
    t.titulo = titulo;
    t.SetEpoca(epoca, QStringLiteral("Docentes Atribuidos"));
    t.tituloExportacao = QStringLiteral("Lista de Docentes Atribuidos");
    t.nomeExportacao = QStringLiteral("Lista Docentes Atribuidos");
    t.modoPreview = -1;
    const QString turmaCargo = conta ? QStringLiteral("Turma / Cargo") : QStringLiteral("Turma");
    t.AddColuna(QStringLiteral("No."), 0, ReportColuna::TipoTexto, false, true, false);
    t.AddColuna(QStringLiteral("Código"), 60).cabecalhoImpresso = QStringLiteral("Nº");
    t.AddColuna(QStringLiteral("Nome"), 150);
    t.AddColuna(turmaCargo, 120, ReportColuna::TipoTexto, false);
    t.AddColuna(QStringLiteral("Disciplina"), 120, ReportColuna::TipoTexto, false);
    t.AddColuna(QStringLiteral("Horas Atribuidas"), 0, ReportColuna::TipoTexto, false);
    if (semanas)
        t.AddColuna(QStringLiteral("Total Horas Atribuidas"), 0, ReportColuna::TipoTexto, false);
    t.AddColuna(QStringLiteral("Total"), 75, ReportColuna::TipoTexto, false);
    // The total is the last column: index 6 without weeks, 7 when the extra hours column stands
    // before it.
    const int colTotal = t.NumColunas() - 1;
    t.cabecalhoExportacao = QStringList{QStringLiteral("No."),        QStringLiteral("Código"),
                                        QStringLiteral("Nome"),       turmaCargo,
                                        QStringLiteral("Disciplina"), QStringLiteral(" Horas Atribuidas")};
    if (semanas) {
        t.cabecalhoExportacao << QStringLiteral("Total Horas Atribuidas") << QStringLiteral("Total");
        // One export heading per week, in the order of listaSemanas; the week cells of each
        // assignment below follow the same list.
        for (const TEpoca* semana : listaSemanas)
            t.cabecalhoExportacao << semana->GetData_Inicio().Format(QStringLiteral("%d / %m / %Y"));
    }

    std::erase(professores, nullptr);
    // Without a solution the teachers stay in the order given.
    if (CSolucaoHorario* solucao = tab->GetSolucao())
        solucao->OrdenaProfessores(false, true, &professores);
    std::set<int> vistos;
    for (ProfessorHorario* professor : professores) {
        // The insert into vistos comes last in the condition, so a teacher is marked as seen after
        // passing the other tests; a second entry with the same number is skipped.
        if (!ReportListas::ProfessorActivo(professor, epoca) || professor->GetDiscAtribs().empty() ||
            !vistos.insert(professor->GetNumero()).second)
            continue;
        // Counted from the blocks already in the table, so skipped teachers leave no gap in the
        // numbering.
        const int numero = static_cast<int>(t.Blocos().size()) + 1;
        QStringList cabeca(t.NumColunas());
        cabeca[0] = QString::number(numero);
        cabeca[1] = ReportListas::CodigoProfessor(professor);
        cabeca[2] = professor->GetNome();
        const size_t linhaCabeca = t.linhas.size();
        ReportListas::AbreProfessor(t.AddLinha(cabeca), professor);

        double total = 0.0;
        for (DiscAtrib* disc : Atribuicoes(professor)) {
            QStringList textos(t.NumColunas());
            textos[0] = QStringLiteral(" ");
            textos[3] = Turmas(disc, professor);
            textos[4] = Descricoes(disc, professor);
            textos[5] = d2(disc->GetHorasMax());
            // The export names the assignment's own class and label, whereas the screen row joins
            // those of the whole group.
            QStringList exporta{QStringLiteral(" "),
                                QStringLiteral(" "),
                                QStringLiteral(" "),
                                QStringLiteral(" ") + NomeTurma(disc),
                                QStringLiteral(" ") + disc->GetDescricao(),
                                QStringLiteral(" ") + d2(disc->GetHorasMax())};
            if (semanas) {
                const double w = tab->ObtemHorasAtribuidas(disc, professor);
                // Zero hours over the weeks are left blank on screen, but the export still writes
                // the number.
                textos[6] = w > 0.0 ? d2(w) : QString();
                total += w;
                exporta << d2(w) << QStringLiteral(" ");
                for (const TEpoca* semana : listaSemanas)
                    exporta << d2(tab->ObtemHorasMaxDocente(professor, disc, semana->GetNumEpoca()));
            } else {
                // Without weeks the weekly hours are summed. A group counts once, through the one
                // member that Atribuicoes kept.
                total += disc->GetHorasMax();
            }
            ReportLinha& l = t.AddLinha(textos, false);
            l.exporta = exporta;
            l.abreTipo = ReportLinha::AbreTurma;
            l.abreNome = textos[3];
        }
        QStringList exportaCabeca{cabeca[0], cabeca[1], cabeca[2]};
        // Pads the header so that the total falls in the eighth cell, under the exported "Total"
        // heading. It is taken before the duties are added, and their lines are not exported
        // either.
        if (semanas)
            exportaCabeca << QString() << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ")
                          << QStringLiteral(" ") + d2(total);
        t.linhas[linhaCabeca].exporta = exportaCabeca;

        if (conta) {
            const double servico = semanas ? tab->ObtemHorasServico(professor) : 0.0;
            const std::vector<unsigned>& chaves = professor->GetServicoChaves();
            // Keys and hours are parallel lists read by the same index, so they must have equal
            // length.
            for (size_t i = 0; i < chaves.size(); ++i) {
                const double horas = professor->GetServicoHoras()[i];
                QStringList textos(t.NumColunas());
                textos[0] = QStringLiteral(" ");
                textos[3] = epoca->GetNomeHoraExtra(static_cast<int>(chaves[i]));
                textos[5] = d2(horas);
                if (semanas)
                    textos[6] = d2(servico);
                total += semanas ? servico : horas;
                t.AddLinha(textos, false).exportada = false;
            }
        }
        // Filled last because duties count too: without weeks, assignments of 4 and 6 hours and a
        // duty of 2 show 12.
        t.linhas[linhaCabeca].textos[colTotal] = d2(total);
    }
    return t;
}
