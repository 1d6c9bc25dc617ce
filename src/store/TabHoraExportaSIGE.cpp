// The SIGE export: six "|"-separated files whose numbers link the lessons to the periods,
// rooms, teachers, subject assignments and classes.

#include "store/TabHora.h"

#include "db/ADOException.h"
#include "db/ADORecordset.h"
#include "model/Categ.h"
#include "model/DiscAtrib.h"
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/GrupoDoc.h"
#include "model/LessonType.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/TSala.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/BasesAbertas.h"
#include "platform/GravacaoPasta.h"
#include "platform/MessageHandler.h"
#include "store/TextoExportacao.h"

#include <cmath>
#include <map>

namespace {

// Runs a range of a fixed table of files: ExportaFicheirosSIGE creates each file, has its content
// function fill a text from the TabHora and writes it, and concludes the folder write once after
// the last. The numbers that link classes, rooms and assignments are not stored; they follow from
// the order of the solution's lists, so the counting in one function must agree with that in the
// others. A content function returns false only after showing its own message. Those that read the
// solution return true with no lines when there is none.
const QString kVazio = QStringLiteral(" ");

void MostraFalhaSIGE(const QString& erro) {
    ShowMessageBox(
        CBasesAbertas::Mensagem(QStringLiteral("Impossivel criar ficheiros de exportação para o SIGE."),
                                erro.left(512)),
        QString(), MB_ICONWARNING);
}

// A time of day written H:mm (one or two digits for the hour, two for the minutes), read
// without the user's locale; written back as HH:mm. False when the text is not one.
bool LeHoraSIGE(const QString& texto, QString& hora) {
    const QString t = texto.trimmed();
    const qsizetype doisPontos = t.indexOf(QLatin1Char(':'));
    // "9:05" has its colon at 1 and 4 characters, "09:00" has it at 2 and 5 characters; "9:5" has
    // 3 characters and is refused.
    if (doisPontos < 1 || doisPontos > 2 || t.size() != doisPontos + 3)
        return false;
    int h = 0;
    int m = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (i == doisPontos)
            continue;
        const char16_t c = t[i].unicode();
        // Only the ASCII digits pass, which also refuses a sign, an inner blank or a second colon.
        if (c < u'0' || c > u'9')
            return false;
        (i < doisPontos ? h : m) = (i < doisPontos ? h : m) * 10 + (c - u'0');
    }
    if (h > 23 || m > 59)
        return false;
    // Set only once everything has passed, so a refused text leaves the caller's value alone;
    // "9:05" comes back as "09:05".
    hora = QStringLiteral("%1:%2").arg(h, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'));
    return true;
}

// Every hour of the term is "start - end" (blanks around the "-" allowed): one period line per
// hour, numbered from 1. The first that is not stops the export with the format message.
bool TemposSIGE(const TabHora& tab, CTextoExportacao& texto) {
    const TEpoca* epoca = tab.GetEpoca();
    const int horas = epoca ? epoca->GetNumero_Horas() : 0;
    for (int i = 1; i <= horas; ++i) {
        const QString nome = epoca->GetNomeHora(i);
        const qsizetype traco = nome.indexOf(QLatin1Char('-'));
        QString inicio;
        QString fim;
        // Split at the first "-": "09:00 - 10:30" gives "09:00 " and " 10:30", whose blanks
        // LeHoraSIGE trims. A second "-" stays in the end time and makes it fail.
        if (traco < 0 || !LeHoraSIGE(nome.left(traco), inicio) || !LeHoraSIGE(nome.mid(traco + 1), fim)) {
            ShowMessageBox(
                QStringLiteral("Formato dos tempos letivos não está de acordo com o sistema SIGE.\n"
                               "Para exportar correctamente os tempos lectivos têm que ter o "
                               "seguinte formato: 09:00 - 10:30"),
                QString(), MB_ICONWARNING);
            return false;
        }
        // The number is the hour's own, the same that HorariosSIGE writes from the Hora column.
        texto.Campos({QString::number(i), inicio, fim, nome});
    }
    return true;
}

// Rooms are numbered from 0 by their place in the list. An entry without a room still gets a line
// and uses up a number, so the later rooms keep their places; HorariosSIGE refers to a room by the
// index that FindSalaHorarioIndex gives.
bool SalasSIGE(const TabHora& tab, CTextoExportacao& texto) {
    if (!tab.GetSolucao())
        return true;
    int numero = 0;
    for (const SalaHorario* horario : tab.GetSolucao()->GetSalas()) {
        const Sala* sala = horario ? horario->GetSala() : nullptr;
        const QString sigla = sala ? sala->GetSigla() : QString();
        const QString tipo = sala && sala->GetTipo() ? sala->GetTipo()->GetSigla() : QString();
        texto.Campos({QString::number(numero++), sigla, sigla,
                      QString::number(sala ? sala->GetCapacidade() : 0), tipo, QString()});
    }
    return true;
}

// Teachers go by their own number, not by a running one, so leaving out an entry without a teacher
// shifts no other. The lessons file and the class directors use teacher numbers too.
bool ProfsSIGE(const TabHora& tab, CTextoExportacao& texto) {
    if (!tab.GetSolucao())
        return true;
    for (const ProfessorHorario* horario : tab.GetSolucao()->GetProfessores()) {
        const Professor* p = horario ? horario->GetProfessor() : nullptr;
        if (!p)
            continue;
        // A missing group is written as a single blank, a missing category as an empty field.
        const QString grupo = p->GetGrupo() ? p->GetGrupo()->GetCodigo() : kVazio;
        const QString categoria = p->GetCategoria() ? p->GetCategoria()->GetSigla() : QString();
        texto.Campos({QString::number(p->GetNumero()), p->GetNome(), p->GetGrauAcademico(), kVazio, kVazio,
                      kVazio, kVazio, kVazio, kVazio, kVazio, p->GetCodigo(), grupo, categoria});
    }
    return true;
}

// The assignment numbers that link the lessons file to the assignments file: a running number
// over the classes in order and each class's assignments in order.
std::map<const DiscAtrib*, int> NumerosDisciplinas(const CSolucaoHorario* solucao) {
    std::map<const DiscAtrib*, int> numeros;
    if (!solucao)
        return numeros;
    // The count moves on even when emplace finds the assignment already there and keeps its first
    // number. This keeps it in step with DisciplinasSIGE, which writes a numbered line for each
    // entry.
    int numero = 0;
    for (const TurmaHorario* turma : solucao->GetTurmas())
        if (turma)
            for (const DiscAtrib* disc : turma->GetDiscAtribs())
                numeros.emplace(disc, numero++);
    return numeros;
}

// The walk must stay the same as in NumerosDisciplinas, skipped null classes included, or the
// lessons would point at other assignments' lines.
bool DisciplinasSIGE(const TabHora& tab, CTextoExportacao& texto) {
    if (!tab.GetSolucao())
        return true;
    // Without a term an hour counts as one time unit.
    const double temposHora = tab.GetEpoca() ? tab.GetEpoca()->GetTempos_Hora() : 1.0;
    int numero = 0;
    for (const TurmaHorario* turma : tab.GetSolucao()->GetTurmas()) {
        if (!turma)
            continue;
        for (const DiscAtrib* disc : turma->GetDiscAtribs()) {
            // The weekly time units, rounded half away from zero (2.5 hours of 2 units give 5).
            const long long tempos = std::llround(temposHora * disc->GetHorasMax());
            const QString nome = disc->GetDisciplina() ? disc->GetDisciplina()->GetNome() : QString();
            texto.Campos({QString::number(numero++), disc->GetDescricao(), nome, kVazio,
                          QString::number(tempos), QStringLiteral("0")});
        }
    }
    return true;
}

// A null class still gets a line and a number, so the number stays the class's place in the list;
// HorariosSIGE writes the index from FindTurmaHorarioIndex in its class field.
bool TurmasSIGE(const TabHora& tab, CTextoExportacao& texto) {
    if (!tab.GetSolucao())
        return true;
    int numero = 0;
    for (const TurmaHorario* turma : tab.GetSolucao()->GetTurmas()) {
        const QString sigla = turma ? turma->GetNome() : QString();
        const ProfessorHorario* director = turma ? turma->GetDirector() : nullptr;
        texto.Campos({QString::number(numero++), sigla, sigla, kVazio, kVazio,
                      director ? QString::number(director->GetNumero()) : kVazio});
    }
    return true;
}

// The lessons as last saved, in the order of the table's key; one line per teacher of the
// lesson's assignment (a blank teacher when it has none). Rows whose class or assignment the
// model does not hold are left out.
bool HorariosSIGE(const TabHora& tab, CTextoExportacao& texto) {
    const CSolucaoHorario* solucao = tab.GetSolucao();
    if (!solucao || !tab.GetEpoca() || !tab.GetDatabase())
        return true;
    // Keyed by address: an assignment found for a row gets its number only if it is the very
    // object in the solution's lists.
    const std::map<const DiscAtrib*, int> numeros = NumerosDisciplinas(solucao);
    try {
        CADORecordset rs(tab.GetDatabase());
        rs.Open(QStringLiteral("SELECT Turma, Disciplina, TipoAula, NumTurno, Dia, Hora, Sala FROM Aulas "
                               "WHERE NumEpoca=? ORDER BY NumEpoca, Turma, Disciplina, TipoAula, NumTurno, "
                               "Dia, Hora"),
                {tab.GetEpoca()->GetNumEpoca()});
        // Counts lines written, not rows read: a lesson with two teachers takes two numbers, a row
        // left out takes none.
        int linha = 0;
        for (; !rs.IsEof(); rs.MoveNext()) {
            QString siglaTurma, siglaDisc, tipoAula, siglaSala;
            int turno = 0, dia = 0, hora = 0;
            rs.GetFieldValueString(0, siglaTurma);
            rs.GetFieldValueString(1, siglaDisc);
            rs.GetFieldValueString(2, tipoAula);
            rs.GetFieldValueInt(3, turno);
            rs.GetFieldValueInt(4, dia);
            rs.GetFieldValueInt(5, hora);
            rs.GetFieldValueString(6, siglaSala);
            int numTurma = -1;
            const TurmaHorario* turma = solucao->FindTurmaHorarioIndex(siglaTurma, numTurma);
            if (!turma)
                continue;
            const DiscAtrib* disc = turma->FindDiscNum(siglaDisc, LessonType::FromSigla(tipoAula), turno);
            // Looking up a null assignment only compares addresses; the test below refuses it
            // before anything of it is used.
            const auto numero = numeros.find(disc);
            if (!disc || numero == numeros.end())
                continue;
            // Unlike an unknown class or assignment, a room without an index does not drop the
            // lesson: its field is left empty.
            int numSala = -1;
            solucao->FindSalaHorarioIndex(siglaSala, numSala);
            const QString sala = numSala >= 0 ? QString::number(numSala) : QString();
            auto escreve = [&](const QString& professor) {
                texto.Campos({QString::number(linha++), QString::number(numTurma), professor,
                              QString::number(numero->second), QString::number(hora), QString::number(dia),
                              sala, QString()});
            };
            // With no teachers this writes the one line, and the loop after it has nothing to go
            // through.
            if (disc->GetProfessores().empty())
                escreve(kVazio);
            for (const ProfessorHorario* professor : disc->GetProfessores())
                escreve(QString::number(professor->GetNumero()));
        }
    } catch (const CADOException& e) {
        // Lines already added stay in the text, but returning false stops the caller before it
        // writes them.
        ShowErrorBox(e.GetErrorMessage(), QString(), QString());
        return false;
    }
    return true;
}

// Pairs a file name with the function that fills it. The single-file exports pick their entry by
// its position in the table.
struct FicheiroSIGE {
    const char* nome;
    bool (*conteudo)(const TabHora&, CTextoExportacao&);
};

// In the order they are written.
constexpr FicheiroSIGE kFicheirosSIGE[] = {
    {"MicroIO_Tempos.FMM", TemposSIGE}, {"MicroIO_Salas.FMM", SalasSIGE},
    {"MicroIO_Profs.FMM", ProfsSIGE},   {"MicroIO_Disciplinas.FMM", DisciplinasSIGE},
    {"MicroIO_Turmas.FMM", TurmasSIGE}, {"MicroIO_Horarios.FMM", HorariosSIGE},
};
constexpr int kNumFicheirosSIGE = static_cast<int>(std::size(kFicheirosSIGE));

} // namespace

// Writes the entries from primeiro up to but not including fim: 0 and 6 take the whole table, 1
// and 2 only the rooms. Both must lie within the table, with primeiro not above fim, since the
// difference is turned into an unsigned size.
bool TabHora::ExportaFicheirosSIGE(const QString& pasta, int primeiro, int fim) {
    CGravacaoPasta gravacao(pasta);
    std::vector<CTextoExportacao> textos;
    textos.reserve(static_cast<size_t>(fim - primeiro));
    QString erro;
    for (int i = primeiro; i < fim; ++i) {
        const QString nome = QString::fromLatin1(kFicheirosSIGE[i].nome);
        const int ficheiro = gravacao.Cria(nome, erro);
        if (ficheiro < 0) {
            MostraFalhaSIGE(erro);
            return false;
        }
        textos.emplace_back(nome, QLatin1Char('|'));
        // No message here, because the content function has already shown one. Conclui is not
        // reached, even when earlier files of the range were written.
        if (!kFicheirosSIGE[i].conteudo(*this, textos.back()))
            return false;
        if (!gravacao.Grava(ficheiro, textos.back().GetBytes(), erro)) {
            MostraFalhaSIGE(erro);
            return false;
        }
    }
    if (!gravacao.Conclui(erro)) {
        MostraFalhaSIGE(erro);
        return false;
    }
    CTextoExportacao::MostraAvisoSubstituicoes(textos);
    return true;
}

bool TabHora::ExportaSIGE(const QString& pasta) {
    return ExportaFicheirosSIGE(pasta, 0, kNumFicheirosSIGE);
}
// This range and those of the exports below are positions in kFicheirosSIGE, so reordering the
// table means changing them too.
bool TabHora::ExportaTemposSIGE(const QString& pasta) {
    return ExportaFicheirosSIGE(pasta, 0, 1);
}
bool TabHora::ExportaSalasSIGE(const QString& pasta) {
    return ExportaFicheirosSIGE(pasta, 1, 2);
}
bool TabHora::ExportaProfsSIGE(const QString& pasta) {
    return ExportaFicheirosSIGE(pasta, 2, 3);
}
bool TabHora::ExportaDisciplinasSIGE(const QString& pasta) {
    return ExportaFicheirosSIGE(pasta, 3, 4);
}
bool TabHora::ExportaTurmasSIGE(const QString& pasta) {
    return ExportaFicheirosSIGE(pasta, 4, 5);
}
// Exported alone, the lessons still carry numbers counted from the solution as it is now. They
// agree with class, room and assignment files exported earlier only while those lists have not
// changed.
bool TabHora::ExportaHorariosSIGE(const QString& pasta) {
    return ExportaFicheirosSIGE(pasta, 5, 6);
}
