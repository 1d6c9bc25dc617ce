// The XML reader's lessons (NONIO "FILEAULAS"): per platform subject, each kind of lesson becomes
// the subject assignments of the classes of its turns, with their lesson durations and teachers;
// the classes are created when missing and placed in their course plan. When the target is the
// open term, the current solution follows.
#include "interchange/ImportXmlFile.h"

#include "db/ADOCommand.h"
#include "db/ADOException.h"
#include "db/tables/DiscSet.h"
#include "db/tables/DocAtribsSet.h"
#include "db/tables/ExportDisciplinaXmlSet.h"
#include "db/tables/ExportPlanoCursoXmlSet.h"
#include "db/tables/ExportTurmaXmlSet.h"
#include "db/tables/HFaltaSet.h"
#include "db/tables/HoraAulaSet.h"
#include "db/tables/PlanoCursoSet.h"
#include "db/tables/TurmaSet.h"
#include "model/Curso.h"
#include "model/DiscAtrib.h"
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/TSala.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "store/RegrasCarga.h"
#include "store/TabHora.h"

#include <array>
#include <unordered_set>

namespace {

using Doc = CXmlDocumento;

// The key of an assignment of the target term, for the filters of AtribuicaoDisciplinas and
// DuracaoAulas.
const QString kChaveAtribuicao =
    QStringLiteral("NumEpoca=? AND Turma=? AND Disciplina=? AND TipoAula=? AND NumDivisao=?");

} // namespace

// The zero character between the parts keeps keys apart that plain joining would merge: class
// "10A" with subject "BIO" and class "10" with subject "ABIO" would both begin "10ABIO". The
// indexes are filled from the table rows and searched through this same function, so a change of
// order or separator here holds for both sides. The term is not part of the key, because the
// indexes that use it are loaded for the target term alone.
QString CImportXmlFile::ChaveAtribuicao(const QString& turma, const QString& disciplina, const QString& tipo,
                                        int divisao) {
    return turma + QChar(0) + disciplina + QChar(0) + tipo + QChar(0) + QString::number(divisao);
}

// Extends the assignment key with the teacher's number, so that one assignment can hold several
// teachers, each under a key of their own. The turn here is what the assignment calls its
// division.
QString CImportXmlFile::ChaveAtribuicaoDocente(const QString& turma, const QString& disciplina,
                                               const QString& tipo, int turno, int numDoc) {
    return ChaveAtribuicao(turma, disciplina, tipo, turno) + QChar(0) + QString::number(numDoc);
}

// Each class timetable gets an index of its own, created by the map the first time that timetable
// is asked for. The timetable is dereferenced at once, so callers must have checked it for null.
DiscAtrib* CImportXmlFile::DiscDaTurma(TurmaHorario* turma, const QString& sigla, LessonType tipo,
                                       int divisao) {
    // One function builds both the key sought and the key of each assignment in the list, so the
    // two cannot drift apart. The lesson type goes in by its numeric code, unlike the table keys,
    // which carry its sigla.
    auto chave = [](const QString& s, LessonType t, int d) {
        return s + QChar(0) + QString::number(t.GetCode()) + QChar(0) + QString::number(d);
    };
    return m_DiscsDasTurmas[turma].Procura(
        turma->GetDiscAtribs(), chave(sigla, tipo, divisao), [&chave](const DiscAtrib& disc) {
            return chave(disc.GetSiglaDisciplina(), disc.GetTipoAula(), disc.GetNumDivisao());
        });
}

// Walks the subjects that carry lessons and hands each lesson to ReadXmlAulaDisciplina. A subject
// without a code, or with one that has no mapping, is left out with all its lessons and the walk
// goes on. The answer is true once the walk ends, whatever rows were added; false comes only from
// the handler inside Leitura.
bool CImportXmlFile::ReadXmlAulasDisciplinas(std::vector<BugData>& erros) {
    return Leitura("CImportXmlFile::ReadXmlAulasDisciplinas(): %s.", [&] {
        for (xmlNodePtr aulas : Doc::Elementos(m_Documento.Raiz(), "AulasDisciplina")) {
            Avanca();
            // Only an absent element counts as missing. An empty one gives an empty code and goes
            // on to the mapping check below.
            const xmlNodePtr elCodigo = Doc::Filho(aulas, "CodigoDisciplina");
            if (!elCodigo) {
                EmFalta(QStringLiteral("CodigoDisciplina"), QStringLiteral("Disciplina:"),
                        QStringLiteral("Erro na importação das aulas de uma disciplina."), erros);
                continue;
            }
            const QString codigo = Doc::Texto(elCodigo).trimmed();
            // This asks for the subject's mapping, whereas the lesson reader later asks for the
            // school's own subject of that code. The two are separate look-ups, so a code can pass
            // here and still be refused there.
            if (!IsDisciplinaXml(codigo)) {
                Acrescenta(
                    erros, QStringLiteral("Disciplina %1:").arg(codigo),
                    QStringLiteral("Erro na importação das aulas da disciplina com o código %1. Disciplina "
                                   "inexistente")
                        .arg(codigo));
                continue;
            }
            for (xmlNodePtr aula : Doc::Filhos(aulas, "Aula")) {
                Avanca();
                // The answer is not looked at: a lesson left out has already added its row, and
                // the next lesson of the subject must still be read.
                ReadXmlAulaDisciplina(aula, codigo, erros);
            }
        }
        return true;
    });
}

// Checks the lesson from the outside in: subject, lesson type, length, teachers, number of turns,
// then each turn and its classes. Until the turns are reached, the only thing written is the room
// type that ImportTipologia may give the subject. Within the turns, a fault in the structure ends
// the lesson and keeps what earlier turns wrote, while a bad number of students or a bad class
// skips just that turn or class.
bool CImportXmlFile::ReadXmlAulaDisciplina(xmlNodePtr aula, const QString& codigoLido,
                                           std::vector<BugData>& erros) {
    // Every row of a lesson: once, and logged when added.
    auto linha = [&](const QString& registo, const QString& erro) {
        // The texts name the subject, class or teacher but not the lesson, so the same fault in
        // ten lessons of one subject gives one row and one line in the log.
        if (AcrescentaUnica(erros, registo, erro))
            Log(erro);
    };
    return Leitura("CImportXmlFile::ReadXmlAulaDisciplina(): %s", [&] {
        const QString codigo = codigoLido.trimmed();
        // From here on the subject goes by the school's sigla; the platform's code is kept for the
        // texts of the rows and for the course plan look-up.
        const QString sigla = DisciplinaPorCodigo(codigo);
        if (sigla.isEmpty()) {
            linha(QStringLiteral("Disciplina %1:").arg(codigo),
                  QStringLiteral(
                      "Erro na importação da aula da disciplina com o código: %1. Disciplina Inexistente.")
                      .arg(codigo));
            return false;
        }
        Disciplina* disciplina = DisciplinaDaSigla(sigla);
        // Every lesson left out from here on is named, with its reason, in one form.
        const QString erroAula =
            QStringLiteral("Erro na importação da aula da disciplina com o código: %1.").arg(codigo);
        const QString registoAula = QStringLiteral("Disciplina %1:").arg(sigla);

        const xmlNodePtr tipologias = Doc::Filho(aula, "Tipologias");
        const xmlNodePtr elTipo = Doc::Filho(tipologias, "Nome");
        // The row names the outermost element that is absent: "Tipologias" when the whole group is
        // missing, "Tipologias/Nome" when the group is there without its name.
        if (!elTipo)
            return EmFalta(tipologias ? QStringLiteral("Tipologias/Nome") : QStringLiteral("Tipologias"),
                           registoAula, erroAula, erros);
        const QString textoTipo = Doc::Texto(elTipo);
        LessonType tipo = LessonType::FromCodigoExterno(textoTipo);
        // Code 0 is the answer for a name that no lesson type matches. The row is only a notice
        // here: the lesson goes on as type 3, theory with practice.
        if (tipo.GetCode() == 0) {
            linha(QStringLiteral("Disciplina %1:").arg(sigla),
                  QStringLiteral(
                      "Erro na importação da tipologia da aula da disciplina com o código: %1. Tipologia "
                      "'%2' inexistente. Assumida a tipologia teórico-prática.")
                      .arg(codigo, textoTipo));
            tipo = LessonType(3);
        }
        // The subject must take this type of lesson before any assignment of that type is written.
        // False means the subject or a room type is missing, or the database failed, and the row
        // is already in the list.
        if (!ImportTipologia(disciplina, tipo, codigo, erros))
            return false;

        const xmlNodePtr elSlots = Doc::Filho(tipologias, "NumSlots");
        if (!elSlots)
            return EmFalta(QStringLiteral("Tipologias/NumSlots"), registoAula, erroAula, erros);
        const QString textoSlots = Doc::Texto(elSlots);
        int periodos = 0;
        // This form of Numero tells an overflow apart from a value. Text without digits gives 0
        // and is refused by the lower limit, while "3 tempos" is read as 3.
        const bool slotsCabem = Numero(textoSlots, periodos);
        // A lesson of no length cannot be placed, nor counted in hours; nor one longer than a
        // day, which the term's load would refuse.
        if (!slotsCabem || periodos < 1 || !CRegrasCarga::DefeitoDuracao(periodos, *m_pEpoca).isEmpty())
            return ForaDosLimites(QStringLiteral("NumSlots"), textoSlots.trimmed(), QStringLiteral("1"),
                                  QString::number(m_pEpoca->GetNumero_Horas()), registoAula, erroAula, erros);

        std::vector<Professor*> professores;
        // A teacher named twice in the group must be kept once. The set only answers whether the
        // record was seen before; the vector keeps the order of the file.
        std::unordered_set<const Professor*> vistos;
        for (xmlNodePtr elProfessor : Doc::Filhos(Doc::Filho(aula, "GrupoProfessores"), "CodigoProfessor")) {
            AvancaLinha();
            const QString codigoProfessor = Doc::Texto(elProfessor).trimmed();
            Professor* professor = ProcuraProfessor(codigoProfessor);
            // An unknown teacher costs a row and nothing more. The lesson is still imported with
            // the teachers that were found, even when there are none.
            if (!professor)
                linha(QStringLiteral("Docente %1:").arg(codigoProfessor),
                      QStringLiteral(
                          "Erro na importação do docente atribuido à aula da disciplina com o código: %1. "
                          "Docente Inexistente.")
                          .arg(codigo));
            else if (vistos.insert(professor).second)
                professores.push_back(professor);
        }

        const xmlNodePtr elTurnos = Doc::Filho(aula, "NumTurnos");
        if (!elTurnos)
            return EmFalta(QStringLiteral("NumTurnos"), registoAula, erroAula, erros);
        const int larguraTurma = Largura("Turmas", "Sigla");
        const QString textoTurnos = Doc::Texto(elTurnos);
        // A number too long for int is held at the limit and not refused here. That does no harm
        // to the loop below, which ends at the first turn element that is absent or at the first
        // division above MaxDivisao.
        const int turnos = Numero(textoTurnos);
        // No turn, no class attends it: nothing of the lesson would be written.
        if (turnos < 1)
            return ForaDosLimites(QStringLiteral("NumTurnos"), textoTurnos.trimmed(), QStringLiteral("1"),
                                  QString::number(MaxDivisao), registoAula, erroAula, erros);
        int ano = 0;
        // The course depends on the subject alone, so it is looked up once for all turns and
        // classes. Without a course the classes are still created, only not placed in a plan.
        CCurso* curso = GetCurso(codigo, ano);
        const std::vector<xmlNodePtr> elementosTurno = Doc::Filhos(aula, "Turno");
        // Turns count from 1, as the rows name them, and the vector from 0. The announced number
        // rules: with NumTurnos at 2 and three Turno elements, the third is never read.
        for (int k = 1; k <= turnos; ++k) {
            // Fewer turns than announced, or a turn without its students: the lesson ends there,
            // the turns before it written.
            if (k > static_cast<int>(elementosTurno.size()))
                return EmFalta(QStringLiteral("Turno %1").arg(k), registoAula, erroAula, erros);
            const xmlNodePtr turno = elementosTurno[static_cast<size_t>(k - 1)];
            const xmlNodePtr elAlunos = Doc::Filho(turno, "NumAlunos");
            if (!elAlunos)
                return EmFalta(QStringLiteral("Turno %1: NumAlunos").arg(k), registoAula, erroAula, erros);
            // A single turn is the undivided class, division 0; with two turns the divisions are 1
            // and 2. The number follows the position in the file, so when turn 1 is left out for
            // its students, turn 2 is still division 2.
            const int divisao = turnos >= 2 ? k : 0;
            // The assignment form's limits: a division above them ends the lesson; students
            // outside them leave the turn out.
            if (divisao > MaxDivisao)
                return ForaDosLimites(QStringLiteral("Turno"), QString::number(divisao), QStringLiteral("1"),
                                      QString::number(MaxDivisao), registoAula, erroAula, erros);
            const QString textoAlunos = Doc::Texto(elAlunos);
            int alunos = 0;
            // Unlike the faults above, this one does not end the lesson: the turns after it are
            // still imported.
            if (!Numero(textoAlunos, alunos) || alunos < MinAlunos || alunos > MaxAlunos) {
                ForaDosLimites(QStringLiteral("Número de alunos"), textoAlunos.trimmed(),
                               QString::number(MinAlunos), QString::number(MaxAlunos), registoAula, erroAula,
                               erros);
                continue;
            }
            const std::vector<xmlNodePtr> turmasDoTurno = Doc::Filhos(turno, "NomeTurma");
            // The row is the only effect, as the loop below then has nothing to go through, and
            // the next turn follows.
            if (turmasDoTurno.empty())
                EmFalta(QStringLiteral("Turno %1: NomeTurma").arg(k), registoAula, erroAula, erros);
            for (xmlNodePtr elTurma : turmasDoTurno) {
                AvancaLinha();
                const QString siglaLida = Doc::Texto(elTurma);
                QString siglaTurma = siglaLida.trimmed();
                // The width is checked on the trimmed text, the form that would be stored. A sigla
                // that is too long skips this class only; the other classes of the turn are still
                // read.
                if (!Cabe(siglaTurma, larguraTurma, QStringLiteral("Sigla"),
                          QStringLiteral("Turma %1:").arg(Mostra(siglaTurma)),
                          QStringLiteral("Erro na importação da turma: %1.").arg(Mostra(siglaTurma)), erros))
                    continue;
                // The last argument comes back with the sigla as the database holds it. If the
                // file says "10a" and the class is stored as "10A", the assignments below are
                // written under "10A".
                TurmaHorario* horario = ImportTurmaHorario(siglaLida, curso, ano, erros, &siglaTurma);
                // Outside the open term there is no timetable to return, so null says nothing
                // there and the assignment goes to the database alone. In the open term, null
                // means the class could not be given a timetable, and it is skipped with a row.
                if (!IsEpocaCorrente() || horario) {
                    bool recusada = false;
                    ImportAulaDiscAtrib(disciplina, siglaTurma, horario, tipo, divisao, periodos, alunos,
                                        erros, &recusada);
                    // No teacher for an assignment that was refused.
                    if (!recusada)
                        for (Professor* professor : professores) {
                            AvancaLinha();
                            ImportAulaDocente(disciplina, siglaTurma, tipo, divisao, professor, erros);
                        }
                } else {
                    linha(QStringLiteral("Turma %1:").arg(siglaLida),
                          QStringLiteral("Erro na importação da turma: %1. ").arg(siglaLida));
                }
            }
        }
        return true;
    });
}

// Makes sure that the subject takes lessons of this type, giving it the school's first room type
// when it does not. Nothing is written when the type is already accepted. The database row is
// changed first and the record in memory after it, so a failed update leaves memory as it was.
bool CImportXmlFile::ImportTipologia(Disciplina* disciplina, LessonType tipo, QString codigo,
                                     std::vector<BugData>& erros) {
    auto linha = [&](const QString& erro) {
        if (AcrescentaUnica(erros, QStringLiteral("Disciplina %1:").arg(codigo), erro))
            Log(erro);
    };
    const QString prefixo =
        QStringLiteral("Erro na importação da tipologia da aula da disciplina com o código: %1. ")
            .arg(codigo);
    try {
        // The subject's row by its key, found from its code in memory.
        const QString sigla = DisciplinaPorCodigo(codigo);
        CDiscSet rs(BD());
        rs.SetFilter(QStringLiteral("Sigla=?"), {sigla});
        // Without a sigla the recordset stays closed. The test below depends on its order for
        // this: the empty sigla is asked about first, and IsEof only of a recordset that was
        // opened.
        if (!sigla.isEmpty())
            rs.Open();
        if (sigla.isEmpty() || rs.IsEof()) {
            linha(prefixo + QStringLiteral("Disciplina inexistente."));
            return false;
        }
        // The list may hold empty places, so the first record that is really there is taken. This
        // comes before the question of whether the subject already takes the type; a school
        // without room types is therefore refused here in either case.
        TSala* primeiro = nullptr;
        for (const auto& t : m_pTab->GetTiposSala())
            if (t) {
                primeiro = t.get();
                break;
            }
        if (!primeiro) {
            linha(prefixo + QStringLiteral("Não existe nenhum tipos de sala."));
            return false;
        }
        // The row's room type per lesson type, the flag columns of theory and practice beside.
        const std::array<const COrvoField<QString>*, 8> tiposRegisto = {
            &rs.m_Tipo_Sala_Teorica,     &rs.m_Tipo_Sala_Pratica,   &rs.m_Tipo_Sala_Teorica_Pratica,
            &rs.m_Tipo_Sala_Laboratorio, &rs.m_Tipo_Sala_Seminario, &rs.m_Tipo_Sala_Estagio,
            &rs.m_Tipo_Sala_Tutorial,    &rs.m_Tipo_Sala_Campo};
        // Codes 1 to 8 are the positions in the array above, less one. Another code has no column
        // to fill, so it passes as accepted, and the test must stay ahead of the indexing below.
        const int codigoTipo = tipo.GetCode();
        if (codigoTipo < 1 || codigoTipo > 8)
            return true;
        // Theory and practice are accepted by their flag columns, the other six types by having a
        // room type. For type 4, for example, an empty Tipo_Sala_Laboratorio means that laboratory
        // lessons are not yet accepted.
        bool aceita = false;
        if (codigoTipo == 1)
            aceita = rs.m_Aulas_Teoricas > 0;
        else if (codigoTipo == 2)
            aceita = rs.m_Aulas_Praticas > 0;
        else
            aceita = !tiposRegisto[static_cast<size_t>(codigoTipo - 1)]->Value().isEmpty();
        if (aceita)
            return true;

        const QString siglaTipo = primeiro->GetSigla();
        rs.Edit();
        // The cases must keep the order of the array above. For theory and practice the flag and
        // the room type are set together, so a room type already stored beside a flag of 0 is
        // replaced.
        switch (codigoTipo) {
        case 1:
            rs.m_Aulas_Teoricas = 1;
            rs.m_Tipo_Sala_Teorica = siglaTipo;
            break;
        case 2:
            rs.m_Aulas_Praticas = 1;
            rs.m_Tipo_Sala_Pratica = siglaTipo;
            break;
        case 3:
            rs.m_Tipo_Sala_Teorica_Pratica = siglaTipo;
            break;
        case 4:
            rs.m_Tipo_Sala_Laboratorio = siglaTipo;
            break;
        case 5:
            rs.m_Tipo_Sala_Seminario = siglaTipo;
            break;
        case 6:
            rs.m_Tipo_Sala_Estagio = siglaTipo;
            break;
        case 7:
            rs.m_Tipo_Sala_Tutorial = siglaTipo;
            break;
        default:
            rs.m_Tipo_Sala_Campo = siglaTipo;
            break;
        }
        rs.Update();

        // The record in memory may be absent; then only the database row has changed.
        if (Disciplina* d = disciplina) {
            // The journal must be told before the change, while the record still has the values
            // that a rollback puts back.
            Altera(d);
            // Set replaces the whole record at once, so the eight room types are read first and
            // only the one for this lesson type is exchanged. The others go back unchanged.
            std::array<TSala*, 8> tipos = {d->GetTipoTeorica(),        d->GetTipoPratica(),
                                           d->GetTipoTeoricaPratica(), d->GetTipoLaboratorio(),
                                           d->GetTipoSeminario(),      d->GetTipoEstagio(),
                                           d->GetTipoTutorial(),       d->GetTipoCampo()};
            tipos[static_cast<size_t>(codigoTipo - 1)] = primeiro;
            // Mind the order of the arguments: the first four room types come before the terms and
            // the code, the last four after them. The flags of theory and practice become 1 only
            // for their own type.
            d->Set(d->GetSigla(), d->GetNome(), codigoTipo == 1 ? 1 : d->GetTeorica(),
                   codigoTipo == 2 ? 1 : d->GetPratica(), tipos[0], tipos[1], tipos[2], tipos[3],
                   d->GetEpocaInicio(), d->GetEpocaFim(), d->GetCodigo(), tipos[4], tipos[5], tipos[6],
                   tipos[7]);
        }
        return true;
    } catch (const CADOException& e) {
        // This comes first in the handler because it may throw: once the database has ended the
        // transaction, going on to the next record would write outside it.
        VerificaTransaccao(e);
        linha(QStringLiteral("Erro na importação da tipologia da aula da disciplina com o código: %1. %2.")
                  .arg(codigo, e.GetErrorMessage()));
        return false;
    }
}

// Finds the course of a subject through the target term's course plans. Null is a normal answer
// for a subject in no plan and adds no row; a database error also gives null, with a line in the
// log. The year means something only together with a course.
CCurso* CImportXmlFile::GetCurso(QString codigo, int& ano) {
    ano = 0;
    try {
        // The term's plan rows read once, in the table's order: the first of a subject gives it.
        m_PlanosPorDisciplina.Le([this](const auto& junta) {
            CExportPlanoCursoXmlSet rs(BD());
            rs.SetFilter(QStringLiteral("NumEpoca=?"), {m_pEpoca->GetNumEpoca()});
            for (rs.Open(); !rs.IsEof(); rs.MoveNext())
                junta(rs.m_CodigoDisciplina, QVariantList{rs.m_CodigoCurso.Value(), rs.m_AnoCurso.Value()});
        });
        const QVariant* plano = m_PlanosPorDisciplina.Procura(codigo.trimmed());
        if (!plano)
            return nullptr;
        // The list holds the course code at 0 and the year at 1, in the order in which the load
        // above stored them.
        const QVariantList valores = plano->toList();
        ano = valores.value(1).toInt();
        return m_pTab->GetCursoPorCodigoXml(valores.value(0).toString());
    } catch (const CADOException& e) {
        VerificaTransaccao(e);
        Log("CImportXmlFile::GetCurso(): %s.", e.GetErrorMessage());
        ano = 0;
        return nullptr;
    }
}

// Brings one class into the term in four steps: its mapping, its record, its timetable in the
// current solution and its place in the course plan. Each step first looks for what is already
// there, so the same class can be named by many lessons. Null is returned for another term, for a
// class that memory does not hold, and after a database error.
TurmaHorario* CImportXmlFile::ImportTurmaHorario(QString sigla, CCurso* curso, int ano,
                                                 std::vector<BugData>& erros, QString* siglaRegisto) {
    sigla = sigla.trimmed();
    // Set early, so that the caller has the trimmed sigla even if a database error ends the work
    // before the stored one is known.
    if (siglaRegisto)
        *siglaRegisto = sigla;
    try {
        const int numEpoca = m_pEpoca->GetNumEpoca();
        // The term's class mappings and the school's classes, each table read once: a lesson
        // names its classes one by one.
        m_TurmasXml.Le([this, numEpoca](const auto& junta) {
            CExportTurmaXmlSet rs(BD());
            rs.SetFilter(QStringLiteral("NumEpoca=?"), {numEpoca});
            for (rs.Open(); !rs.IsEof(); rs.MoveNext())
                junta(rs.m_Sigla, QVariant());
        });
        if (!m_TurmasXml.Procura(sigla)) {
            CExportTurmaXmlSet mapa(BD());
            mapa.AddNew();
            mapa.m_NumEpoca = numEpoca;
            mapa.m_Sigla = sigla;
            mapa.Update();
            // The index is told only after the row is written. If Update throws, the class stays
            // unknown here and the next lesson that names it tries again.
            m_TurmasXml.Guarda(sigla, QVariant());
        }

        // Another term has no timetables in memory; the null solution makes the timetable step
        // below fall away.
        CSolucaoHorario* solucao = IsEpocaCorrente() ? m_pTab->GetSolucao() : nullptr;
        TurmaHorario* horario = nullptr;
        // The value kept under each sigla is the sigla itself as stored, because the search
        // ignores case and would otherwise lose the database's spelling.
        m_SiglasTurmas.Le([this](const auto& junta) {
            CTurmaSet rs(BD());
            for (rs.Open(); !rs.IsEof(); rs.MoveNext())
                junta(rs.m_Sigla, rs.m_Sigla.Value());
        });
        Turma* turma = nullptr;
        if (const QVariant* registo = m_SiglasTurmas.Procura(sigla)) {
            // The class as the database names it: memory and the assignments written next use it.
            sigla = registo->toString();
            turma = TurmaDaSigla(sigla);
        } else {
            // The file gives nothing but the sigla, so it serves as the title too.
            CTurmaSet rs(BD());
            rs.AddNew();
            rs.m_Sigla = sigla;
            rs.m_Titulo = sigla;
            rs.m_Epoca_Inicio = 0;
            rs.Update();
            m_SiglasTurmas.Guarda(sigla, sigla);
            // Memory follows once the row exists. Junta also tells the journal, so a rolled-back
            // import can take the class out again.
            turma = Junta(m_pTab->ListaTurmas(), std::make_unique<Turma>(sigla, sigla, nullptr, nullptr));
        }
        if (siglaRegisto)
            *siglaRegisto = sigla;
        // Both are needed: a class that the table holds but memory does not has no record to build
        // a timetable on, and the answer stays null.
        if (solucao && turma) {
            horario = HorarioDaTurma(solucao, sigla);
            if (!horario) {
                // The grid takes its size from the term's days and periods per day. The new
                // timetable is handed to the solution at once, before anything looks it up.
                horario =
                    new TurmaHorario(solucao, turma, m_pEpoca->GetNumero_Dias(), m_pEpoca->GetNumero_Horas());
                solucao->AddTurma(horario);
            }
        }
        // This must come after the timetable is in the solution, as AddToPlanoCurso looks it up
        // there to set its course and year. A failure adds its own row and does not undo the
        // class.
        if (curso)
            AddToPlanoCurso(sigla, curso, ano, erros);
        return horario;
    } catch (const CADOException& e) {
        VerificaTransaccao(e);
        Acrescenta(erros, QStringLiteral("Turma %1:").arg(sigla),
                   QStringLiteral("Erro na importação da turma %1. %2").arg(sigla, e.GetErrorMessage()));
        Log("CImportXmlFile::ImportTurmaHorario(): %s.", e.GetErrorMessage());
        return nullptr;
    }
}

// Places the class in the course's plan for the target term and gives its timetable, if there is
// one, the same course and year. A class already in the plan keeps its row untouched. Without a
// course the answer is false and no row is added.
bool CImportXmlFile::AddToPlanoCurso(QString sigla, CCurso* curso, int ano, std::vector<BugData>& erros) {
    sigla = sigla.trimmed();
    if (!curso)
        return false;
    try {
        const int numEpoca = m_pEpoca->GetNumEpoca();
        m_PlanosTurmas.Le([this, numEpoca](const auto& junta) {
            CPlanoCursoSet rs(BD());
            rs.SetFilter(QStringLiteral("NumEpoca=?"), {numEpoca});
            for (rs.Open(); !rs.IsEof(); rs.MoveNext())
                junta(QString::number(rs.m_CodigoCurso) + QChar(0) + rs.m_SiglaTurma.Value(), QVariant());
        });
        // The year is not part of the key: a class stands once per course and term. The form must
        // match the one used in the load above.
        const QString chave = QString::number(curso->GetCodigo()) + QChar(0) + sigla;
        if (!m_PlanosTurmas.Procura(chave)) {
            CPlanoCursoSet rs(BD());
            rs.AddNew();
            rs.m_NumEpoca = numEpoca;
            rs.m_CodigoCurso = curso->GetCodigo();
            rs.m_SiglaTurma = sigla;
            rs.m_AnoCurso = ano;
            rs.Update();
            m_PlanosTurmas.Guarda(chave, QVariant());
        }
        // Done for a row that was already there as well, since the timetable may have been created
        // by this import and not have its course yet.
        if (IsEpocaCorrente())
            if (TurmaHorario* horario = HorarioDaTurma(m_pTab->GetSolucao(), sigla))
                horario->SetCurso(curso->GetCodigo(), curso, ano);
        return true;
    } catch (const CADOException& e) {
        VerificaTransaccao(e);
        Acrescenta(erros, QStringLiteral("Turma %1:").arg(sigla),
                   QStringLiteral("Erro na associação da turma %1 ao plano de curso %2. %3")
                       .arg(sigla, curso->GetSigla(), e.GetErrorMessage()));
        Log("CImportXmlFile::AddToPlanoCurso(): %s.", e.GetErrorMessage());
        return false;
    }
}

// Adds one lesson to the assignment of a class, subject, type and division. The first lesson
// creates the assignment; each later one raises its weekly hours and lesson count and brings a
// duration row of its own. The limits are checked before the first write, then come the database
// rows, then the index, and last the open solution.
bool CImportXmlFile::ImportAulaDiscAtrib(Disciplina* disciplina, QString sigla, TurmaHorario* turma,
                                         LessonType tipo, int divisao, int periodos, int alunos,
                                         std::vector<BugData>& erros, bool* recusada) {
    if (recusada)
        *recusada = false;
    sigla = sigla.trimmed();
    const QString codigo = disciplina ? disciplina->GetCodigo() : QString();
    const QString siglaDisciplina = disciplina ? disciplina->GetSigla() : QString();
    // Turns periods into hours: with 2 periods to the hour, a lesson of 3 periods counts 1.5
    // hours. A term whose value is zero or negative counts one period as one hour, which also
    // keeps the division below from dividing by zero.
    const double temposHora = m_pEpoca->GetTempos_Hora() > 0.0 ? m_pEpoca->GetTempos_Hora() : 1.0;
    const double horas = periodos / temposHora;
    // An undivided class has division 0 and its turn gets no name.
    const QString nomeTurno = divisao > 0 ? QString::number(divisao) : QString();
    const int numEpoca = m_pEpoca->GetNumEpoca();
    // The values must stand in the order of the question marks in kChaveAtribuicao.
    const QVariantList chave{numEpoca, sigla, siglaDisciplina, tipo.GetSigla(), divisao};
    try {
        // The term's assignments (their weekly hours and lesson count) and lesson lengths, each
        // table read once: a lesson writes them for each of its classes.
        m_AtribuicoesDisciplinas.Le([this, numEpoca](const auto& junta) {
            CHFaltaSet rs(BD());
            rs.SetFilter(QStringLiteral("NumEpoca=?"), {numEpoca});
            for (rs.Open(); !rs.IsEof(); rs.MoveNext())
                junta(ChaveAtribuicao(rs.m_Turma, rs.m_Disciplina, rs.m_TipoAula, rs.m_NumDivisao),
                      QVariantList{rs.m_HorasMax.Value(), rs.m_NumAulas.Value()});
        });
        // A duration is found by its assignment's key followed by the lesson number, so each
        // lesson of an assignment has its own entry.
        m_Duracoes.Le([this, numEpoca](const auto& junta) {
            CHoraAulaSet rs(BD());
            rs.SetFilter(QStringLiteral("NumEpoca=?"), {numEpoca});
            for (rs.Open(); !rs.IsEof(); rs.MoveNext())
                junta(ChaveAtribuicao(rs.m_Turma, rs.m_Disciplina, rs.m_TipoAula, rs.m_NumDivisao) +
                          QChar(0) + QString::number(rs.m_NumAula),
                      QVariant());
        });
        const QString chaveAtribuicao = ChaveAtribuicao(sigla, siglaDisciplina, tipo.GetSigla(), divisao);
        const QVariant* existente = m_AtribuicoesDisciplinas.Procura(chaveAtribuicao);
        const bool nova = !existente;
        // Position 0 holds the weekly hours and position 1 the lesson count, as loaded above. An
        // assignment with 3 hours in 2 lessons that gets another of 1.5 hours comes to 4.5 hours
        // in 3 lessons.
        const QVariantList valores = nova ? QVariantList() : existente->toList();
        // The weekly hours with this lesson, held to what the term's load takes.
        const double totalHoras = nova ? horas : valores.value(0).toDouble() + horas;
        const int totalAulas = nova ? 1 : valores.value(1).toInt() + 1;
        // The rule answers with the text of the defect, empty when the load is accepted. The
        // totals are tested, not the single lesson, so a lesson that is fine by itself can be
        // refused for what the class already has.
        if (!CRegrasCarga::DefeitoAtribuicao(divisao, totalAulas, totalHoras, *m_pEpoca).isEmpty()) {
            if (recusada)
                *recusada = true;
            // The upper limit shown in the row is the whole week in hours: 5 days of 16 periods,
            // at 2 periods to the hour, give 40.
            const double semana =
                static_cast<double>(m_pEpoca->GetNumero_Dias()) * m_pEpoca->GetNumero_Horas();
            return ForaDosLimites(
                QStringLiteral("Horas semanais da turma %1").arg(sigla), Decimal(totalHoras),
                QStringLiteral("0"), Decimal(semana / temposHora),
                QStringLiteral("Disciplina %1:").arg(siglaDisciplina),
                QStringLiteral("Erro na importação da aula da disciplina com o código: %1.").arg(codigo),
                erros);
        }
        int numAula = 1;
        CHFaltaSet rs(BD());
        if (nova) {
            rs.AddNew();
            rs.m_NumEpoca = numEpoca;
            rs.m_Turma = sigla;
            rs.m_Disciplina = siglaDisciplina;
            rs.m_TipoAula = tipo.GetSigla();
            rs.m_NumDivisao = divisao;
            // The first lesson's hours are the whole weekly load so far; later lessons add to them
            // in the other branch.
            rs.m_HorasMax = horas;
            rs.m_HorasDadas = 0;
            rs.m_AlunosDivisao = alunos;
            rs.m_SalaPreferencial = QString();
            rs.m_NumAulas = 1;
            rs.m_Opcao = 0;
            rs.m_NomeTurno = nomeTurno;
            rs.Update();
        } else {
            // The new count is also the number of the new lesson: an assignment with 2 lessons
            // gets number 3.
            numAula = totalAulas;
            rs.SetFilter(kChaveAtribuicao, chave);
            rs.Edit();
            rs.m_NumAulas = numAula;
            rs.m_HorasMax = totalHoras;
            rs.Update();
        }
        // The hours as the row keeps them (six decimals, as the recordset writes a real number), for
        // the next lesson of the assignment.
        m_AtribuicoesDisciplinas.Altera(
            chaveAtribuicao,
            QVariantList{QString::number(rs.m_HorasMax.Value(), 'f', 6).toDouble(), numAula});

        CHoraAulaSet duracao(BD());
        QVariantList chaveAula = chave;
        chaveAula << numAula;
        duracao.SetFilter(kChaveAtribuicao + QStringLiteral(" AND NumAula=?"), chaveAula);
        const QString chaveDuracao = chaveAtribuicao + QChar(0) + QString::number(numAula);
        // A row for this lesson number may already be there although the count had not reached it.
        // It is then overwritten, as a second row under the same key is not wanted.
        if (!m_Duracoes.Procura(chaveDuracao)) {
            duracao.AddNew();
            duracao.m_NumEpoca = numEpoca;
            duracao.m_Turma = sigla;
            duracao.m_Disciplina = siglaDisciplina;
            duracao.m_TipoAula = tipo.GetSigla();
            duracao.m_NumDivisao = divisao;
            duracao.m_NumAula = numAula;
        } else {
            duracao.Edit();
        }
        // The duration is kept in periods, while the assignment's load above is in hours.
        duracao.m_DuracaoAula = periodos;
        duracao.Update();
        m_Duracoes.Guarda(chaveDuracao, QVariant());

        // The solution follows only after both rows are written, so an error before this point
        // leaves it unchanged.
        if (IsEpocaCorrente() && turma) {
            CSolucaoHorario* solucao = m_pTab->GetSolucao();
            DiscAtrib* disc = nullptr;
            if (nova) {
                // Created with a count of 1 and this lesson's hours, matching the new row. Its
                // position is the number of assignments that the class has so far, which puts it
                // at the end.
                disc = new DiscAtrib(solucao, disciplina, nullptr, tipo, divisao, 1, horas, alunos,
                                     turma->GetNumDiscs(), m_pEpoca->GetNumero_Dias(),
                                     m_pEpoca->GetNumero_Horas(), turma, false, nomeTurno, 0);
                solucao->UpdateTurmaImportada(disc);
            } else if ((disc = DiscDaTurma(turma, siglaDisciplina, tipo, divisao))) {
                // The hours and the count grow by this lesson alone, in step with the row updated
                // above.
                disc->SetHorasMax(disc->GetHorasMax() + horas);
                disc->SetNumAulas(disc->GetNumAulas() + 1);
            }
            // Shared by the two branches, which have counted the lesson but not its length. When
            // the timetable lacks an assignment that the table holds, there is nothing to add to
            // and only the database has the lesson.
            if (disc)
                disc->AddDuracao(static_cast<unsigned>(periodos));
        }
        return true;
    } catch (const CADOException& e) {
        VerificaTransaccao(e);
        Acrescenta(erros, QStringLiteral("Disciplina %1:").arg(codigo),
                   QStringLiteral("Erro na importação da aula da disciplina com o código %1. %2")
                       .arg(codigo, e.GetErrorMessage()));
        Log("CImportXmlFile::ImportAulaDiscAtrib(): %s.", e.GetErrorMessage());
        return false;
    }
}

// Links a teacher to an assignment, once for each class, subject, type, division and teacher,
// however many lessons the assignment has. The row is written first, then the index, then the open
// solution. Without a teacher the answer is false and no row is added.
bool CImportXmlFile::ImportAulaDocente(Disciplina* disciplina, QString sigla, LessonType tipo, int divisao,
                                       Professor* professor, std::vector<BugData>& erros) {
    sigla = sigla.trimmed();
    if (!professor)
        return false;
    const QString codigo = disciplina ? disciplina->GetCodigo() : QString();
    const QString siglaDisciplina = disciplina ? disciplina->GetSigla() : QString();
    try {
        const int numEpoca = m_pEpoca->GetNumEpoca();
        // The term's teacher assignments, read once: a lesson of many classes and teachers looks
        // up one per class and teacher.
        m_AtribuicoesDocentes.Le([this, numEpoca](const auto& junta) {
            CDocAtribsSet rs(BD());
            rs.SetFilter(QStringLiteral("NumEpoca=?"), {numEpoca});
            for (rs.Open(); !rs.IsEof(); rs.MoveNext())
                junta(ChaveAtribuicaoDocente(rs.m_Turma, rs.m_Disciplina, rs.m_TipoAula, rs.m_Turno,
                                             rs.m_NumDoc),
                      QVariant());
        });
        const QString chave =
            ChaveAtribuicaoDocente(sigla, siglaDisciplina, tipo.GetSigla(), divisao, professor->GetNumero());
        // The usual case from an assignment's second lesson on: the teacher was linked with the
        // first, so neither the table nor the solution is touched again.
        if (m_AtribuicoesDocentes.Procura(chave))
            return true;
        // One statement, prepared once, for every teacher assignment of the file: the row a new
        // record of the table is given (the share its default, 100).
        if (!m_pInsereDocente) {
            m_pInsereDocente = std::make_unique<CADOCommand>(
                BD(), QStringLiteral("INSERT INTO AtribuicaoDocentes (NumEpoca, Turma, Disciplina, TipoAula, "
                                     "Turno, NumDoc, Percentagem) VALUES (?, ?, ?, ?, ?, ?, 100)"));
            // One parameter for each of the six question marks, created without a value; the
            // values are put in before each run.
            for (int i = 0; i < 6; ++i)
                m_pInsereDocente->AddParameter(QString(), adVariant, adParamInput, 0, QVariant());
        }
        // The order must be that of the columns in the statement, as the values are matched by
        // position. The division fills the Turno column.
        const QVariantList valores{numEpoca,        sigla,   siglaDisciplina,
                                   tipo.GetSigla(), divisao, professor->GetNumero()};
        for (int i = 0; i < valores.size(); ++i)
            m_pInsereDocente->GetParameter(i)->SetValue(valores[i]);
        m_pInsereDocente->Execute();
        // Noted only after the insert has succeeded, so a failed one is tried again when a later
        // lesson names the same teacher.
        m_AtribuicoesDocentes.Guarda(chave, QVariant());

        if (IsEpocaCorrente()) {
            CSolucaoHorario* solucao = m_pTab->GetSolucao();
            // A teacher who has no timetable in this solution yet is given one here, before the
            // link that needs it.
            ProfessorHorario* horario = HorarioDoProfessor(solucao, professor->GetNumero());
            if (!horario)
                horario = m_pTab->CriaProfessorHorario(professor);
            // The link needs both the class's timetable and its assignment in memory; if either is
            // missing, only the database has it. The share of 100 is the one written in the
            // statement above.
            if (TurmaHorario* turma = HorarioDaTurma(solucao, sigla))
                if (DiscAtrib* disc = DiscDaTurma(turma, siglaDisciplina, tipo, divisao))
                    disc->LigaProfessor(horario, 100);
        }
        return true;
    } catch (const CADOException& e) {
        VerificaTransaccao(e);
        Acrescenta(erros, QStringLiteral("Docente %1:").arg(professor->GetCodigo()),
                   QStringLiteral(
                       "Erro na importação do docente %1 associado à aula da disciplina com o código %2. %3")
                       .arg(professor->GetCodigo(), professor->GetCodigo(), codigo, e.GetErrorMessage()));
        Log("CImportXmlFile::ImportAulaDocente(): %s.", e.GetErrorMessage());
        return false;
    }
}
