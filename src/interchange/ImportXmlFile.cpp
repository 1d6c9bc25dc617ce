// The XML reader: loading, the helpers shared by the readers, and the readers of the reference
// elements (institution timetable, rooms, subjects, teachers, classes, courses, course plans).
#include "interchange/ImportXmlFile.h"

#include "db/ADOCommand.h"
#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "db/DatabaseSchema.h"
#include "db/tables/DiscSet.h"
#include "db/tables/ExportCursoXmlSet.h"
#include "db/tables/ExportDisciplinaXmlSet.h"
#include "db/tables/ExportDocenteXmlSet.h"
#include "db/tables/ExportHorarioXmlSet.h"
#include "db/tables/ExportPlanoCursoXmlSet.h"
#include "db/tables/ExportSalaXmlSet.h"
#include "db/tables/ExportTurmaXmlSet.h"
#include "db/tables/SalaSet.h"
#include "interchange/LinhasRegisto.h"
#include "interchange/TemposLectivos.h"
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/Sala.h"
#include "model/Turma.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "platform/BasesAbertas.h"
#include "platform/MessageHandler.h"
#include "platform/TrcLogger.h"
#include "store/TabHora.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <climits>
#include <exception>

namespace {

using Doc = CXmlDocumento;

// The text of a child element, trimmed; a missing child gives the empty text.
QString Aparado(xmlNodePtr elemento, const char* nome) {
    // A missing child and an empty one look alike here. Readers that must tell them apart, as for
    // a subject's "Sigla", fetch the node with Doc::Filho and test the pointer as well.
    return Doc::Texto(Doc::Filho(elemento, nome)).trimmed();
}

// The text is read in the local 8-bit encoding and kept to its first 256 UTF-16 units, which
// bounds what ends up in m_sLastError, the log and the error boxes.
QString TextoErro(const std::exception& e) {
    return QString::fromLocal8Bit(e.what()).left(256);
}

} // namespace

// The pointers are kept as given, and tab and epoca are later used without a null test by BD() and
// the readers, so both must be valid while a reader runs. With nonio set, the readers of rooms,
// subjects, teachers and courses with plans also call the matching Import method after writing the
// mapping row.
CImportXmlFile::CImportXmlFile(TabHora* tab, TEpoca* epoca, bool nonio, CMemoriaImportacao* memoria)
    : m_pTab(tab), m_pEpoca(epoca), m_bNonio(nonio), m_pMemoria(memoria) {}

CImportXmlFile::~CImportXmlFile() = default;

// Helpers ---------------------------------------------------------------------------------------

CADODatabase* CImportXmlFile::BD() const {
    return m_pTab->GetDatabase();
}

// Terms are compared by number, so two distinct TEpoca objects for the same term count as equal.
// Without a current term, a term of the import or a loaded solution, the answer is false.
bool CImportXmlFile::IsEpocaCorrente() const {
    const TEpoca* corrente = m_pTab->GetEpoca();
    return corrente && m_pEpoca && m_pTab->GetSolucao() && corrente->GetNumEpoca() == m_pEpoca->GetNumEpoca();
}

// Gives the width of a database column, kept under a key such as "Salas.Sigla". A result of zero
// or less is kept too, and Cabe, Corta and Ultimos all take it as "no limit", so a column whose
// width is not known refuses and cuts nothing.
int CImportXmlFile::Largura(const char* tabela, const char* coluna) const {
    // Asked of the database once per column: the readers ask per element.
    const QString chave = QLatin1String(tabela) + QLatin1Char('.') + QLatin1String(coluna);
    const auto it = m_Larguras.find(chave);
    if (it != m_Larguras.end())
        return it->second;
    const int largura =
        CDatabaseSchema::GetColumnSize(BD(), QString::fromLatin1(tabela), QString::fromLatin1(coluna));
    m_Larguras.emplace(chave, largura);
    return largura;
}

// Called first in the handlers of CADOException. A transaction level above zero while the
// connection is no longer in a transaction means that the failure ended the transaction itself.
// Going on to the next record would then write rows outside it, which a later rollback could not
// undo, so the import is stopped with an exception instead of a row in the report.
void CImportXmlFile::VerificaTransaccao(const CADOException& e) const {
    const CADODatabase* db = BD();
    if (db && db->GetTransactionLevel() > 0 && !db->IsInTransaction())
        throw CImportInterrompida{e.GetErrorMessage()};
}

// Common frame of the readers: it clears the last error, runs the work and turns an exception into
// false plus a logged message. A reader that returns false by itself must set m_sLastError, and
// that case is not logged here. Calls can nest, as when a course reader reads its plans, and the
// inner call then clears and replaces the outer one's m_sLastError. A formatoLog, when given,
// needs exactly one %s.
bool CImportXmlFile::Leitura(const char* formatoLog, const std::function<bool()>& trabalho) {
    m_sLastError.clear();
    try {
        return trabalho();
    } catch (const CADOException& e) {
        // An exception thrown from inside a handler is not caught by the handlers beside it, so
        // CImportInterrompida leaves this function rather than becoming a plain false.
        VerificaTransaccao(e);
        m_sLastError = e.GetErrorMessage();
    } catch (const std::exception& e) {
        m_sLastError = TextoErro(e);
    }
    if (formatoLog)
        Log(formatoLog, m_sLastError);
    else
        Log(m_sLastError);
    return false;
}

// The folding is applied to both sides, the code looked for and the key built from each teacher,
// and the two must stay the same: " ab1 " finds the teacher coded "AB1". No match gives null,
// which ReadXmlDocentes takes as a teacher not yet in the database.
Professor* CImportXmlFile::ProcuraProfessor(const QString& codigo) {
    // Codes compare trimmed and without regard to case.
    return m_ProfessoresPorCodigo.Procura(
        m_pTab->GetProfessores(), codigo.trimmed().toCaseFolded(),
        [](const Professor& p) { return p.GetCodigo().trimmed().toCaseFolded(); });
}

// Unlike the teacher's code, the sigla is passed on as it stands, neither trimmed nor folded, and
// so are the siglas of rooms and classes below. Callers should trim the text first.
Disciplina* CImportXmlFile::DisciplinaDaSigla(const QString& sigla) {
    return m_Disciplinas.Procura(m_pTab->GetDisciplinas(), sigla,
                                 [](const Disciplina& d) { return d.GetSigla(); });
}

Sala* CImportXmlFile::SalaDaSigla(const QString& sigla) {
    return m_Salas.Procura(m_pTab->GetSalas(), sigla, [](const Sala& s) { return s.GetSigla(); });
}

Turma* CImportXmlFile::TurmaDaSigla(const QString& sigla) {
    return m_Turmas.Procura(m_pTab->GetTurmas(), sigla, [](const Turma& t) { return t.GetSigla(); });
}

// The timetable is found by its name, which is matched with the class's sigla. A null solution
// gives null, so callers can pass on whatever solution they have without testing it.
TurmaHorario* CImportXmlFile::HorarioDaTurma(CSolucaoHorario* solucao, const QString& sigla) {
    return solucao ? m_HorariosTurmas.Procura(solucao->GetTurmas(), sigla,
                                              [](const TurmaHorario& t) { return t.GetNome(); })
                   : nullptr;
}

// A timetable with no teacher attached is keyed as -1 instead of being asked for its number.
ProfessorHorario* CImportXmlFile::HorarioDoProfessor(CSolucaoHorario* solucao, int numero) {
    return solucao ? m_HorariosProfessores.Procura(
                         solucao->GetProfessores(), numero,
                         [](const ProfessorHorario& p) { return p.GetProfessor() ? p.GetNumero() : -1; })
                   : nullptr;
}

// Appends without looking for an equal row. It serves the messages that carry the database's own
// text; the checks of values go through AcrescentaUnica.
void CImportXmlFile::Acrescenta(std::vector<BugData>& erros, const QString& registo, const QString& erro) {
    erros.push_back(BugData{registo, erro, 0});
}

bool CImportXmlFile::AcrescentaUnica(std::vector<BugData>& erros, const QString& registo,
                                     const QString& erro) {
    // The rows met so far, kept in a set as they are appended (the array only grows, or is
    // emptied and filled again), so that a file of many repeated problems is not read through
    // once per row.
    auto chave = [](const QString& r, const QString& e) { return r + QChar(0) + e; };
    // The set can be reused only if this is the same array, it has not shrunk, and the last row
    // counted still has the text remembered. Say 3 rows were seen and the array was emptied and
    // refilled with 5: the size alone would pass, but row 2 no longer matches m_sUltimaLinha, so
    // everything is read again. The null character between the two parts of the key keeps "ab" +
    // "c" apart from "a" + "bc".
    const bool mesmas = m_pLinhas == &erros && m_nLinhasVistas <= erros.size() &&
                        (m_nLinhasVistas == 0 || chave(erros[m_nLinhasVistas - 1].registo,
                                                       erros[m_nLinhasVistas - 1].erro) == m_sUltimaLinha);
    if (!mesmas) {
        m_pLinhas = &erros;
        m_nLinhasVistas = 0;
        m_Linhas.clear();
    }
    // Takes in the rows that were appended directly by Acrescenta since the last call, so that
    // they count as duplicates too.
    for (; m_nLinhasVistas < erros.size(); ++m_nLinhasVistas)
        m_Linhas.insert(chave(erros[m_nLinhasVistas].registo, erros[m_nLinhasVistas].erro));
    if (m_nLinhasVistas > 0)
        m_sUltimaLinha = chave(erros.back().registo, erros.back().erro);
    const QString nova = chave(registo, erro);
    // A false result tells the caller that the row was already there; Cabe, EmFalta and
    // ForaDosLimites then leave the log alone as well.
    if (!m_Linhas.insert(nova).second)
        return false;
    Acrescenta(erros, registo, erro);
    // The new key is already in the set, so the counter and the last row are moved on by hand.
    // Without this the next call would insert the row again or take the array for a different one.
    ++m_nLinhasVistas;
    m_sUltimaLinha = nova;
    return true;
}

// The text goes in as an argument and not as the format, because it may hold a percent sign taken
// from the file or from a database message.
void CImportXmlFile::Log(const QString& texto) {
    CTrcLogger::Log(3, "%s", texto.toUtf8().constData());
}

void CImportXmlFile::Log(const char* formato, const QString& texto) {
    CTrcLogger::Log(3, formato, texto.toUtf8().constData());
}

// Cuts by code points, not UTF-16 units, so a surrogate pair is not split. A text of "a", one
// emoji and "b" has four units but three characters, and a width of 2 keeps "a" and the whole
// emoji.
QString CImportXmlFile::Corta(const QString& texto, int largura) {
    if (largura <= 0)
        return texto;
    const QList<uint> cps = texto.toUcs4();
    if (cps.size() <= largura)
        return texto;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData()), largura);
}

// The counterpart of Corta that keeps the end of the text: "000123" with a width of 4 gives
// "0123". The room reader uses it for the code that it hands to ImportSala.
QString CImportXmlFile::Ultimos(const QString& texto, int largura) {
    if (largura <= 0)
        return texto;
    const QList<uint> cps = texto.toUcs4();
    if (cps.size() <= largura)
        return texto;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData()) + (cps.size() - largura),
                             largura);
}

// Counts characters without building a converted copy. The second half of a surrogate pair adds
// nothing, while an unpaired surrogate counts as one. Cabe depends on this agreeing with the way
// Corta measures a text.
int CImportXmlFile::Caracteres(const QString& texto) {
    int n = 0;
    for (qsizetype i = 0; i < texto.size(); ++i)
        n += texto[i].isLowSurrogate() && i > 0 && texto[i - 1].isHighSurrogate() ? 0 : 1;
    return n;
}

// Reads leading spaces, an optional sign and then digits, stopping at the first other character:
// "12B" gives 12, and an empty text gives 0, both with a true result. False means only that the
// number was too large. "2147483648" gives INT_MAX and false, and with a minus sign it gives
// -INT_MAX and false.
bool CImportXmlFile::Numero(const QString& texto, int& valor) {
    qsizetype i = 0;
    while (i < texto.size() && texto[i].isSpace())
        ++i;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == QLatin1Char('-') || texto[i] == QLatin1Char('+'))) {
        negativo = texto[i] == QLatin1Char('-');
        ++i;
    }
    long long n = 0;
    bool cabe = true;
    for (; i < texto.size() && texto[i] >= QLatin1Char('0') && texto[i] <= QLatin1Char('9'); ++i) {
        n = n * 10 + (texto[i].unicode() - u'0');
        // Holding n at INT_MAX inside the loop, and not after it, keeps the next multiplication by
        // ten within a long long however many digits follow.
        if (n > INT_MAX) {
            cabe = false;
            n = INT_MAX;
        }
    }
    valor = static_cast<int>(negativo ? -n : n);
    return cabe;
}

// For callers that accept the clamped value and do not need to know whether the number fitted,
// such as the year of a course plan.
int CImportXmlFile::Numero(const QString& texto) {
    int valor = 0;
    Numero(texto, valor);
    return valor;
}

// Checks of the values read ---------------------------------------------------------------------

QString CImportXmlFile::Mostra(const QString& valor) {
    // For messages only: a value of up to 60 characters is shown whole, a longer one as its first
    // 60 and three dots. What goes to the database comes from the uncut value, so the result must
    // not be used as a key or written to a table.
    constexpr int kMostrados = 60;
    return Caracteres(valor) <= kMostrados ? valor : Corta(valor, kMostrados) + QStringLiteral("...");
}

// The element loops call this before they touch the element, so a cancel falls between two records
// and not in the middle of one. Without a progress object there is nothing to count and no way to
// cancel.
void CImportXmlFile::Avanca() {
    if (!m_pProgresso)
        return;
    if (m_pProgresso->IsCancelado())
        throw CImportCancelada{};
    m_pProgresso->Registo();
}

// The finer step used for the subjects of a plan, so that a long plan can be stopped part of the
// way through. The cancel is tested after the report, which lets a cancel made during Linha() take
// effect at this row.
void CImportXmlFile::AvancaLinha() {
    if (!m_pProgresso)
        return;
    m_pProgresso->Linha();
    if (m_pProgresso->IsCancelado())
        throw CImportCancelada{};
}

// True means that the value may be written. A value that is too long adds one row to the report
// and one line to the log, and the caller skips the record. With a width of 10, a sigla of 12
// characters gives "Sigla com mais de 10 caracteres."
bool CImportXmlFile::Cabe(const QString& valor, int largura, const QString& campo, const QString& registo,
                          const QString& erro, std::vector<BugData>& erros) {
    if (largura <= 0 || Caracteres(valor) <= largura)
        return true;
    // The placeholders are filled in the literal before it is joined to erro, so a "%1" that came
    // from the file inside erro stays as it is.
    const QString texto = erro + QStringLiteral(" %1 com mais de %2 caracteres.").arg(campo).arg(largura);
    if (AcrescentaUnica(erros, registo, texto))
        Log(texto);
    return false;
}

// Makes no test of its own: the caller has already found the value out of range and passes the
// limits as text for the message. The result is always false.
bool CImportXmlFile::ForaDosLimites(const QString& campo, const QString& valor, const QString& minimo,
                                    const QString& maximo, const QString& registo, const QString& erro,
                                    std::vector<BugData>& erros) {
    // All four values go into one arg call, which replaces them in a single pass. In a chain of
    // calls, a "%2" inside the value read from the file could be taken for a placeholder.
    const QString texto =
        erro +
        QStringLiteral(" %1 fora dos limites (%2 a %3): %4.").arg(campo, minimo, maximo, Mostra(valor));
    if (AcrescentaUnica(erros, registo, texto))
        Log(texto);
    return false;
}

// Called once a course is known to lack something. It names the first gap in the order sigla,
// code, name, so when both texts are present the missing part must be the name.
void CImportXmlFile::CursoEmFalta(const QString& sigla, const QString& codigo, std::vector<BugData>& erros) {
    EmFalta(sigla.isEmpty()    ? QStringLiteral("Sigla")
            : codigo.isEmpty() ? QStringLiteral("Codigo")
                               : QStringLiteral("Nome"),
            QStringLiteral("Curso %1:").arg(Mostra(sigla)),
            QStringLiteral("Erro na importação do curso com o código %1.").arg(Mostra(codigo)), erros);
}

// Always returns false, so that a reader can end with "return EmFalta(...)", as
// ReadXmlPlanoCurricular does. Loops ignore the result and go on to the next element.
bool CImportXmlFile::EmFalta(const QString& campo, const QString& registo, const QString& erro,
                             std::vector<BugData>& erros) {
    const QString texto = erro + QStringLiteral(" %1 em falta.").arg(campo);
    if (AcrescentaUnica(erros, registo, texto))
        Log(texto);
    return false;
}

// Writes in the Portuguese form whatever the user's locale, without thousands separators and with
// up to ten significant digits: 1234.5 becomes "1234,5".
QString CImportXmlFile::Decimal(double valor) {
    QLocale pt(QLocale::Portuguese, QLocale::Portugal);
    pt.setNumberOptions(QLocale::OmitGroupSeparator);
    return pt.toString(valor, 'g', 10);
}

// The code is looked up in an index filled from the whole rooms table rather than by a query per
// call. An unknown code gives a null text, which isEmpty() cannot tell from a room whose sigla is
// empty.
QString CImportXmlFile::SalaPorCodigo(const QString& codigo) {
    m_SalasPorCodigo.Le([this](const auto& junta) {
        CSalaSet rs(BD());
        for (rs.Open(); !rs.IsEof(); rs.MoveNext())
            junta(rs.m_Codigo, rs.m_Sigla.Value());
    });
    const QVariant* sigla = m_SalasPorCodigo.Procura(codigo);
    return sigla ? sigla->toString() : QString();
}

QString CImportXmlFile::DisciplinaPorCodigo(const QString& codigo) {
    m_DisciplinasPorCodigo.Le([this](const auto& junta) {
        CDiscSet rs(BD());
        for (rs.Open(); !rs.IsEof(); rs.MoveNext())
            junta(rs.m_Codigo, rs.m_Sigla.Value());
    });
    const QVariant* sigla = m_DisciplinasPorCodigo.Procura(codigo);
    return sigla ? sigla->toString() : QString();
}

// Looks at the mappings of every term, as the set has no filter. The index stores an empty value
// for each code, so the test must be on the pointer returned and not on what it points to.
bool CImportXmlFile::IsDisciplinaXml(const QString& codigo) {
    m_CodigosDisciplinasXml.Le([this](const auto& junta) {
        CExportDisciplinaXmlSet rs(BD());
        for (rs.Open(); !rs.IsEof(); rs.MoveNext())
            junta(rs.m_Codigo, QVariant());
    });
    return m_CodigosDisciplinasXml.Procura(codigo) != nullptr;
}

// Limited to the term being imported, unlike IsDisciplinaXml, so a sigla mapped in another term
// does not stop the subject from being written in this one.
bool CImportXmlFile::IsSiglaDisciplinaXml(const QString& sigla) {
    m_SiglasDisciplinasXml.Le([this](const auto& junta) {
        CExportDisciplinaXmlSet rs(BD());
        rs.SetFilter(QStringLiteral("NumEpoca=?"), {m_pEpoca->GetNumEpoca()});
        for (rs.Open(); !rs.IsEof(); rs.MoveNext())
            junta(rs.m_Sigla, QVariant());
    });
    return m_SiglasDisciplinasXml.Procura(sigla) != nullptr;
}

// Loading ---------------------------------------------------------------------------------------

bool CImportXmlFile::LoadXmlFile(const QString& caminho) {
    // The form that reports to the user: it opens an error box on failure. LeFicheiro itself shows
    // nothing and describes the failure in falha, for callers that report it in their own way.
    SFalhaCarga falha;
    if (LeFicheiro(caminho, falha))
        return true;
    MostraFalha(falha);
    return false;
}

// Checks the path, parses the file and then checks the size of its records; falha says which step
// failed. The first two refusals return before Liberta(), so a document loaded earlier is still
// held after them. The file's name is filled in once the file is known to exist, so before that
// point only falha.caminho can be shown.
bool CImportXmlFile::LeFicheiro(const QString& caminho, SFalhaCarga& falha) {
    falha = SFalhaCarga{};
    falha.caminho = caminho;
    // A file of the open database, or a name that would be one, is refused before anything else.
    if (CBasesAbertas::Contem(caminho)) {
        falha.tipo = SFalhaCarga::Invalido;
        falha.razao = CBasesAbertas::Recusa(caminho);
        return false;
    }
    const QFileInfo info(caminho);
    if (!info.exists() || !info.isFile()) {
        falha.tipo = SFalhaCarga::Inexistente;
        return false;
    }
    m_sNomeFicheiro = info.fileName();
    falha.nome = m_sNomeFicheiro;
    m_Documento.Liberta();
    CXmlDocumento::Andamento andamento;
    // The parser calls this as it reads, and a false result asks it to stop. With no progress
    // object the function stays empty and the reading cannot be cancelled.
    if (CProgressoImportacao* progresso = m_pProgresso)
        andamento = [progresso](const SAndamentoLeitura& a) {
            progresso->Leitura(a);
            return !progresso->IsCancelado();
        };
    try {
        if (!m_Documento.Carrega(info.absoluteFilePath(), falha.razao, andamento)) {
            // Both cases come back from Carrega as false, but a stop asked for by the user must
            // not be shown as a bad file: MostraFalha stays silent for Interrompida.
            falha.tipo = m_Documento.IsInterrompida() ? SFalhaCarga::Interrompida : SFalhaCarga::Invalido;
            return false;
        }
        // A record that would write far more rows than any school's is refused with the file.
        if (!CLinhasRegisto::Verifica(m_Documento.Raiz(), falha.razao)) {
            // The parse itself succeeded, so the tree has to be dropped here, or the readers could
            // still walk a document that was refused.
            m_Documento.Liberta();
            falha.tipo = SFalhaCarga::Invalido;
            return false;
        }
    } catch (const std::exception& e) {
        // The exception may come from the check of the records, after the tree was built, so the
        // document is released here as well.
        m_Documento.Liberta();
        m_sLastError = TextoErro(e);
        falha.tipo = SFalhaCarga::Excepcao;
        falha.razao = m_sLastError;
        Log(m_sLastError);
        return false;
    }
    return true;
}

void CImportXmlFile::MostraFalha(const SFalhaCarga& falha) {
    switch (falha.tipo) {
    case SFalhaCarga::Inexistente:
        ShowErrorBox(QStringLiteral("Ficheiro %1 não existe! ").arg(falha.caminho), QString(), QString());
        break;
    case SFalhaCarga::Invalido:
        // A refusal because of an open database is a complete message in itself. It was also made
        // before falha.nome was set, so the general text would show an empty file name.
        if (CBasesAbertas::IsRecusa(falha.razao))
            ShowErrorBox(falha.razao);
        else
            ShowErrorBox(QStringLiteral("MSXML::DomDocument::load failed in file %1. \n").arg(falha.nome),
                         falha.razao, QString());
        break;
    case SFalhaCarga::Excepcao:
        ShowErrorBox(QStringLiteral("Impossivel abrir o ficheiro XML: %1. \n").arg(falha.nome), falha.razao,
                     QString());
        break;
    case SFalhaCarga::FormatoErrado:
        ShowErrorBox(QStringLiteral("Ficheiro %1 não tem o formato correto!").arg(falha.nome), QString(),
                     QString());
        break;
    default:
        // Stopped by the user, or nothing wrong: nothing to say.
        break;
    }
}

// Institution timetable ------------------------------------------------------------------------

bool CImportXmlFile::ReadXmlHorarioInstituicao(std::vector<BugData>&) {
    // The report of rows is not used: there is a single record, and a problem with it ends the
    // reader with false and the reason in m_sLastError.
    return Leitura(nullptr, [&] {
        const auto instituicoes = Doc::Elementos(m_Documento.Raiz(), "Instituicao");
        if (instituicoes.empty()) {
            m_sLastError = QStringLiteral("O ficheiro não tem o elemento \"Instituicao\".");
            return false;
        }
        // Just the first such element is read; further ones are ignored.
        const xmlNodePtr instituicao = instituicoes.front();
        int tempo = 0;
        int inicio = 0;
        int fim = 0;
        // A missing or unreadable time ends the reader, for the day's limits as for the period;
        // the reason is the box's second text.
        auto minutos = [&](const char* nome, int& valor) {
            const xmlNodePtr elemento = Doc::Filho(instituicao, nome);
            if (!elemento) {
                m_sLastError =
                    QStringLiteral("O elemento \"Instituicao\" não tem \"%1\".").arg(QLatin1String(nome));
                return false;
            }
            const QString texto = Doc::Texto(elemento).trimmed();
            if (TemposLectivos::Minutos(texto, valor))
                return true;
            m_sLastError = QStringLiteral("O valor \"%1\" de \"%2\" não é uma hora.")
                               .arg(Mostra(texto), QLatin1String(nome));
            return false;
        };
        // The tests stop at the first time that fails, so m_sLastError holds the reason for that
        // one. Nothing is written until all three have been read.
        if (!minutos("Slot", tempo) || !minutos("HoraInicio", inicio) || !minutos("HoraFim", fim))
            return false;
        CExportHorarioXmlSet rs(BD());
        rs.AddNew();
        rs.m_NumEpoca = m_pEpoca->GetNumEpoca();
        rs.m_HoraInicial = inicio;
        rs.m_HoraFinal = fim;
        rs.m_Tempo = tempo;
        rs.Update();
        return true;
    });
}

// Rooms ----------------------------------------------------------------------------------------

bool CImportXmlFile::ReadXmlSalas(std::vector<BugData>& erros) {
    // A room with a problem becomes a row of the report and the loop goes on, so the reader
    // returns true even when rooms were left out. The other element readers work the same way;
    // callers must look at erros to learn whether everything was written.
    return Leitura(nullptr, [&] {
        CExportSalaXmlSet rs(BD());
        const int largura = Largura("CodigoSalasXml", "Sigla");
        const int larguraNome = Largura("CodigoSalasXml", "Nome");
        const int larguraSigla = Largura("Salas", "Sigla");
        const int larguraTipo = Largura("TiposSala", "Descricao");
        for (xmlNodePtr sala : Doc::Elementos(m_Documento.Raiz(), "Sala")) {
            Avanca();
            const xmlNodePtr elNome = Doc::Filho(sala, "Nome");
            const QString nome = Doc::Texto(elNome);
            const QString codigo = Aparado(sala, "Codigo");
            const QString sigla = Aparado(sala, "Sigla");
            if (!elNome || nome.isEmpty() || codigo.isEmpty() || sigla.isEmpty()) {
                // The room is named by the best text it has: its sigla, else its code, else its
                // name.
                const QString quem = Mostra(!sigla.isEmpty()    ? sigla
                                            : !codigo.isEmpty() ? codigo
                                                                : nome.trimmed());
                EmFalta(nome.isEmpty()     ? QStringLiteral("Nome")
                        : codigo.isEmpty() ? QStringLiteral("Codigo")
                                           : QStringLiteral("Sigla"),
                        QStringLiteral("Sala %1:").arg(quem),
                        QStringLiteral("Erro na importação da sala %1.").arg(quem), erros);
                continue;
            }
            QStringList caracteristicas;
            for (xmlNodePtr c : Doc::Filhos(sala, "Caracteristica"))
                caracteristicas << Doc::Texto(c).trimmed();
            // A value that the room's form would refuse: the room is a row, and is not written.
            const QString registo = QStringLiteral("Sala %1:").arg(Mostra(sigla));
            const QString erro = QStringLiteral("Erro na importação da sala %1.").arg(Mostra(sigla));
            int numero = 0;
            int capacidade = 0;
            const QString textoCapacidade = Doc::Texto(Doc::Filho(sala, "Capacidade"));
            // The conditions stop at the first failure, so a room gives one row even if several
            // values are too long. The features are measured joined, as ImportSala receives them:
            // "Lab" and "Proj" count as the 8 characters of "Lab/Proj". Without m_bNonio they are
            // not written, so their length does not matter.
            if (!Cabe(sigla, larguraSigla, QStringLiteral("Sigla"), registo, erro, erros) ||
                !Cabe(nome.trimmed(), larguraNome, QStringLiteral("Nome"), registo, erro, erros) ||
                (m_bNonio && !Cabe(caracteristicas.join(QLatin1Char('/')), larguraTipo,
                                   QStringLiteral("Característica"), registo, erro, erros)))
                continue;
            // The mapping row holds the code as a number, which is why it must fit an int, while
            // ImportSala below gets the code as text, with any leading zeros that fit the width.
            if (!Numero(codigo, numero) || numero < 0) {
                ForaDosLimites(QStringLiteral("Código"), codigo, QStringLiteral("0"),
                               QString::number(INT_MAX), registo, erro, erros);
                continue;
            }
            // A room without "Capacidade" reads as 0 and is accepted; only a negative, overflowing
            // or too large number refuses it.
            if (!Numero(textoCapacidade, capacidade) || capacidade < 0 || capacidade > MaxCapacidade) {
                ForaDosLimites(QStringLiteral("Capacidade"), textoCapacidade.trimmed(), QStringLiteral("0"),
                               QString::number(MaxCapacidade), registo, erro, erros);
                continue;
            }
            try {
                rs.AddNew();
                rs.m_Codigo = numero;
                rs.m_Sigla = sigla;
                rs.m_Nome = nome.trimmed();
                rs.Update();
                // The mapping row is written first, and ImportSala runs inside the same try, so a
                // database error that escapes it is reported against this room and the loop
                // continues.
                if (m_bNonio)
                    ImportSala(sigla, Ultimos(codigo, largura), capacidade,
                               caracteristicas.join(QLatin1Char('/')), nome.trimmed(), erros);
            } catch (const CADOException& e) {
                VerificaTransaccao(e);
                Acrescenta(
                    erros, QStringLiteral("Sala %1:").arg(sigla),
                    QStringLiteral("Erro na importação da sala %1. %2").arg(sigla, e.GetErrorMessage()));
                Log(e.GetErrorMessage());
            }
        }
        return true;
    });
}

// Subjects -------------------------------------------------------------------------------------

bool CImportXmlFile::ReadXmlDisciplinas(std::vector<BugData>& erros) {
    return Leitura(nullptr, [&] {
        CExportDisciplinaXmlSet rs(BD());
        const int largura = Largura("CodigoDisciplinasXml", "Nome");
        const int larguraSigla = Largura("Disciplinas", "Sigla");
        const int larguraCodigo = Largura("Disciplinas", "Codigo");
        const int numEpoca = m_pEpoca->GetNumEpoca();
        for (xmlNodePtr disciplina : Doc::Elementos(m_Documento.Raiz(), "Disciplina")) {
            Avanca();
            const xmlNodePtr elNome = Doc::Filho(disciplina, "Nome");
            const xmlNodePtr elSigla = Doc::Filho(disciplina, "Sigla");
            const xmlNodePtr elCodigo = Doc::Filho(disciplina, "Codigo");
            const QString nomeLido = Doc::Texto(elNome);
            const QString siglaLida = Doc::Texto(elSigla);
            const QString codigo = Doc::Texto(elCodigo).trimmed().toUpper();
            // All three elements must exist and the code must have text. Of sigla and name, one
            // may be empty but not both.
            if (!elNome || !elSigla || !elCodigo || codigo.isEmpty() ||
                (siglaLida.isEmpty() && nomeLido.isEmpty())) {
                const QString quem = Mostra(siglaLida.trimmed());
                EmFalta(!elNome            ? QStringLiteral("Nome")
                        : !elSigla         ? QStringLiteral("Sigla")
                        : codigo.isEmpty() ? QStringLiteral("Codigo")
                                           : QStringLiteral("Sigla"),
                        QStringLiteral("Disciplina %1:").arg(quem),
                        codigo.isEmpty() ? QStringLiteral("Erro na importação da disciplina %1.").arg(quem)
                                         : QStringLiteral("Erro na importação da disciplina com o código %1.")
                                               .arg(Mostra(codigo)),
                        erros);
                continue;
            }
            // The name is cut to fit, while sigla and code are refused when too long: they
            // identify the subject, and a cut one could become equal to another subject's.
            const QString nome = Corta(nomeLido.trimmed(), largura);
            const QString sigla = siglaLida.trimmed();
            const QString registo = QStringLiteral("Disciplina %1:").arg(Mostra(sigla));
            const QString erro =
                QStringLiteral("Erro na importação da disciplina com o código %1.").arg(Mostra(codigo));
            if (!Cabe(sigla, larguraSigla, QStringLiteral("Sigla"), registo, erro, erros) ||
                !Cabe(codigo, larguraCodigo, QStringLiteral("Código"), registo, erro, erros))
                continue;
            try {
                // The sigla decides whether the subject is already mapped in this term; the code
                // is not compared. A subject found here is reported and left as it was, with no
                // call to ImportDisciplina.
                if (!IsSiglaDisciplinaXml(sigla)) {
                    rs.AddNew();
                    rs.m_NumEpoca = numEpoca;
                    rs.m_Codigo = codigo;
                    rs.m_Sigla = sigla;
                    rs.m_Nome = nome;
                    rs.Update();
                    // Stored after Update(), so a row that the database refused is not remembered
                    // as present. It makes a second element with the same sigla in this file count
                    // as existing, and the code added next keeps IsDisciplinaXml right for later
                    // look-ups.
                    m_SiglasDisciplinasXml.Guarda(sigla, QVariant());
                    m_CodigosDisciplinasXml.Guarda(codigo, QVariant());
                    if (m_bNonio)
                        ImportDisciplina(sigla, codigo, nome, erros);
                } else {
                    const QString erro =
                        QStringLiteral(
                            "Erro na importação da disciplina com o código %1. Disciplina %2 já existe.")
                            .arg(codigo, sigla);
                    AcrescentaUnica(erros, QStringLiteral("Disciplina %1:").arg(sigla), erro);
                    Log(erro);
                }
            } catch (const CADOException& e) {
                VerificaTransaccao(e);
                Acrescenta(erros, QStringLiteral("Disciplina %1:").arg(sigla),
                           QStringLiteral("Erro na importação da disciplina com o código %1. %2")
                               .arg(codigo, e.GetErrorMessage()));
                Log(e.GetErrorMessage());
            }
        }
        return true;
    });
}

// Teachers -------------------------------------------------------------------------------------

bool CImportXmlFile::ReadXmlDocentes(std::vector<BugData>& erros) {
    return Leitura(nullptr, [&] {
        CExportDocenteXmlSet rs(BD());
        const int largura = Largura("CodigoDocentesXml", "Nome");
        const int larguraCodigo = Largura("Docentes", "Codigo");
        const int larguraCategoria = Largura("CodigoDocentesXml", "Categoria");
        const int larguraGrupo = Largura("CodigoDocentesXml", "Grupo");
        for (xmlNodePtr professor : Doc::Elementos(m_Documento.Raiz(), "Professor")) {
            Avanca();
            const xmlNodePtr elNome = Doc::Filho(professor, "Nome");
            const QString codigo = Aparado(professor, "Codigo");
            // The report needs something to tell the teacher by: the row is headed by the code and
            // the message gives the name, so whichever of the two was read still appears.
            if (!elNome || codigo.isEmpty()) {
                EmFalta(!elNome ? QStringLiteral("Nome") : QStringLiteral("Codigo"),
                        QStringLiteral("Docente %1:").arg(Mostra(codigo)),
                        QStringLiteral("Erro na importação do docente %1.")
                            .arg(Mostra(Doc::Texto(elNome).trimmed())),
                        erros);
                continue;
            }
            const QString nome = Corta(Doc::Texto(elNome).trimmed(), largura);
            const QString categoria = Doc::Texto(Doc::Filho(professor, "Categoria"));
            const QString grupo = Doc::Texto(Doc::Filho(professor, "AreaCientifica"));
            const QString registo = QStringLiteral("Docente %1:").arg(Mostra(codigo));
            const QString erro = QStringLiteral("Erro na importação do docente %1.").arg(nome);
            if (!Cabe(codigo, larguraCodigo, QStringLiteral("Código"), registo, erro, erros) ||
                !Cabe(categoria.trimmed(), larguraCategoria, QStringLiteral("Categoria"), registo, erro,
                      erros) ||
                !Cabe(grupo.trimmed(), larguraGrupo, QStringLiteral("Área científica"), registo, erro, erros))
                continue;
            // Looked up before anything is written, because the mapping row carries the number of
            // the teacher in the database. An unknown teacher is still given a row, with number 0.
            const Professor* existente = ProcuraProfessor(codigo);
            try {
                rs.AddNew();
                rs.m_Codigo = codigo;
                rs.m_Nome = nome;
                rs.m_Numero = existente ? existente->GetNumero() : 0;
                rs.m_Categoria = categoria;
                rs.m_Grupo = grupo;
                rs.Update();
                // With m_bNonio the teacher's data is handed to ImportDocente, known or not.
                // Otherwise the file cannot add teachers, so an unknown one is reported although
                // its mapping row was written.
                if (m_bNonio)
                    ImportDocente(codigo, nome, categoria, grupo, erros);
                else if (!existente)
                    Acrescenta(erros, QStringLiteral("Docente %1:").arg(codigo),
                               QStringLiteral("%1 inexistente na base de dados").arg(nome));
            } catch (const CADOException& e) {
                VerificaTransaccao(e);
                Acrescenta(
                    erros, QStringLiteral("Docente %1:").arg(codigo),
                    QStringLiteral("Erro na importação do docente %1. %2").arg(nome, e.GetErrorMessage()));
                Log(e.GetErrorMessage());
            }
        }
        return true;
    });
}

// Classes --------------------------------------------------------------------------------------

bool CImportXmlFile::ReadXmlTurmas(std::vector<BugData>& erros) {
    return Leitura(nullptr, [&] {
        CExportTurmaXmlSet rs(BD());
        const int larguraSigla = Largura("Turmas", "Sigla");
        for (xmlNodePtr turma : Doc::Elementos(m_Documento.Raiz(), "Turma")) {
            Avanca();
            // The inner "Turma" elements, found by the same search, have no "Turma" child.
            const QString sigla = Aparado(turma, "Turma");
            // A class is an outer "Turma" that holds its sigla in an inner one, and the search
            // returns both. For a class "10A", the outer element gives "10A", while the inner has
            // no such child and gives an empty sigla. That is expected and passed over in silence;
            // an outer element with no sigla is a real gap and is reported.
            const bool interior = turma->parent && xmlStrcmp(turma->parent->name, BAD_CAST "Turma") == 0;
            if (sigla.isEmpty() && !interior) {
                EmFalta(QStringLiteral("Turma"), QStringLiteral("Turma :"),
                        QStringLiteral("Erro na importação de uma turma."), erros);
                continue;
            }
            if (sigla.isEmpty() ||
                !Cabe(sigla, larguraSigla, QStringLiteral("Sigla"),
                      QStringLiteral("Turma %1:").arg(Mostra(sigla)),
                      QStringLiteral("Erro na importação da turma com a sigla %1.").arg(Mostra(sigla)),
                      erros))
                continue;
            try {
                // Every term's mappings read once: a look-up per class in a table without an index
                // on the sigla alone would read the whole table each time.
                m_TurmasXmlTodas.Le([this](const auto& junta) {
                    // A set of its own, so that reading the table does not disturb rs, which is
                    // kept for adding rows.
                    CExportTurmaXmlSet todas(BD());
                    for (todas.Open(); !todas.IsEof(); todas.MoveNext())
                        junta(todas.m_Sigla, QVariant());
                });
                // A sigla mapped in any term counts as present, so no row is added for this term
                // in that case. A repeated class is skipped without a message, unlike a repeated
                // subject.
                if (!m_TurmasXmlTodas.Procura(sigla)) {
                    rs.AddNew();
                    rs.m_NumEpoca = m_pEpoca->GetNumEpoca();
                    rs.m_Sigla = sigla;
                    rs.Update();
                    m_TurmasXmlTodas.Guarda(sigla, QVariant());
                }
            } catch (const CADOException& e) {
                VerificaTransaccao(e);
                Acrescenta(erros, QStringLiteral("Turma %1:").arg(sigla),
                           QStringLiteral("Erro na importação da turma com a sigla %1. %2")
                               .arg(sigla, e.GetErrorMessage()));
                Log(e.GetErrorMessage());
            }
        }
        return true;
    });
}

// Courses and course plans ---------------------------------------------------------------------

bool CImportXmlFile::EscreveCursoXml(CExportCursoXmlSet& rs, const QString& sigla, const QString& codigo,
                                     std::vector<BugData>& erros) {
    // Reports its own failure, so callers need only the result: ReadXmlCursos ignores it, while
    // the reader with plans skips the rest of the course.
    try {
        rs.AddNew();
        rs.m_CodigoXml = codigo;
        rs.m_SiglaCurso = sigla;
        rs.Update();
        return true;
    } catch (const CADOException& e) {
        VerificaTransaccao(e);
        Acrescenta(erros, QStringLiteral("Curso %1:").arg(sigla),
                   QStringLiteral("Erro na importação do curso com o código %1. %2")
                       .arg(codigo, e.GetErrorMessage()));
        Log(e.GetErrorMessage());
        return false;
    }
}

bool CImportXmlFile::ReadXmlCursos(std::vector<BugData>& erros) {
    // The log line carries this prefix and not the name of the method, so a search of the log for
    // errors of this reader must use it.
    return Leitura("CImportDigitalisCursos::ReadXmlFile(): %s", [&] {
        CExportCursoXmlSet rs(BD());
        const int larguraSigla = Largura("CodigoCursosXml", "SiglaCurso");
        const int larguraCodigo = Largura("CodigoCursosXml", "CodigoXml");
        for (xmlNodePtr curso : Doc::Elementos(m_Documento.Raiz(), "Curso")) {
            Avanca();
            const QString sigla = Aparado(curso, "Sigla");
            const QString codigo = Aparado(curso, "Codigo");
            // The name has to exist as an element, but its text is not read: the mapping row holds
            // only the code and the sigla.
            if (sigla.isEmpty() || codigo.isEmpty() || !Doc::Filho(curso, "Nome")) {
                CursoEmFalta(sigla, codigo, erros);
                continue;
            }
            const QString registo = QStringLiteral("Curso %1:").arg(Mostra(sigla));
            const QString erro =
                QStringLiteral("Erro na importação do curso com o código %1.").arg(Mostra(codigo));
            if (!Cabe(sigla, larguraSigla, QStringLiteral("Sigla"), registo, erro, erros) ||
                !Cabe(codigo, larguraCodigo, QStringLiteral("Código"), registo, erro, erros))
                continue;
            EscreveCursoXml(rs, sigla, codigo, erros);
        }
        return true;
    });
}

bool CImportXmlFile::ReadXmlCursosComPlanosCurriculares(std::vector<BugData>& erros) {
    return Leitura("CImportXmlFile::ReadXmlCursosComPlanosCurriculares(): %s", [&] {
        CExportCursoXmlSet rs(BD());
        const int larguraSigla = Largura("CodigoCursosXml", "SiglaCurso");
        const int larguraCodigo = Largura("CodigoCursosXml", "CodigoXml");
        for (xmlNodePtr curso : Doc::Elementos(m_Documento.Raiz(), "Curso")) {
            Avanca();
            // Here an overlong sigla or code is cut to its column, where ReadXmlCursos refuses the
            // course. The cut code is then used for the mapping row, for ImportCurso and for the
            // plans, so the three agree.
            const QString sigla = Corta(Aparado(curso, "Sigla"), larguraSigla);
            const QString codigo = Corta(Aparado(curso, "Codigo"), larguraCodigo);
            const xmlNodePtr elNome = Doc::Filho(curso, "Nome");
            if (sigla.isEmpty() || codigo.isEmpty() || !elNome) {
                CursoEmFalta(sigla, codigo, erros);
                continue;
            }
            // Without its mapping row the course's record and plans are left out.
            if (!EscreveCursoXml(rs, sigla, codigo, erros))
                continue;
            if (m_bNonio)
                ImportCurso(sigla, codigo, Doc::Texto(elNome), erros);
            // The result is ignored on purpose of the loop: a plan that fails has already been
            // reported or logged, and the next one is still read.
            for (xmlNodePtr plano : Doc::Filhos(curso, "PlanoCurricular"))
                ReadXmlPlanoCurricular(plano, codigo, erros);
        }
        return true;
    });
}

bool CImportXmlFile::ReadXmlPlanosCursos(std::vector<BugData>& erros) {
    return Leitura(nullptr, [&] {
        CExportPlanoCursoXmlSet rs(BD());
        const int largura = Largura("CodigoPlanoCursosXml", "Codigo");
        const int larguraCurso = Largura("CodigoPlanoCursosXml", "CodigoCurso");
        for (xmlNodePtr plano : Doc::Elementos(m_Documento.Raiz(), "PlanoCurricular")) {
            Avanca();
            // The plan's own code is cut to its column, whereas a course code that is too long
            // refuses the plan further down, since a cut one would no longer match the course.
            const QString codigo = Corta(Aparado(plano, "Codigo"), largura);
            const QString codigoCurso = Aparado(plano, "CodigoCurso");
            const xmlNodePtr ano = Doc::Filho(plano, "Ano");
            if (codigo.isEmpty() || codigoCurso.isEmpty() || !ano) {
                EmFalta(codigo.isEmpty()        ? QStringLiteral("Codigo")
                        : codigoCurso.isEmpty() ? QStringLiteral("CodigoCurso")
                                                : QStringLiteral("Ano"),
                        QStringLiteral("Plano de Curso %1:").arg(Mostra(codigo)),
                        QStringLiteral("Erro na importação do plano de curso %1.").arg(Mostra(codigo)),
                        erros);
                continue;
            }
            if (!Cabe(codigoCurso, larguraCurso, QStringLiteral("Código do curso"),
                      QStringLiteral("Plano de Curso %1:").arg(codigo),
                      QStringLiteral("Erro na importação do plano de curso %1.").arg(codigo), erros))
                continue;
            // The year needs only to exist as an element. Its text goes through Numero, so "2.º
            // ano" gives 2 and an empty text gives 0.
            EscrevePlano(rs, plano, codigo, codigoCurso, Numero(Doc::Texto(ano)), erros);
        }
        return true;
    });
}

bool CImportXmlFile::ReadXmlPlanoCurricular(xmlNodePtr plano, const QString& codigoCurso,
                                            std::vector<BugData>& erros) {
    // Each plan has its own Leitura, so an exception in one ends that plan alone and not the
    // course reader that called it. The course code comes from the enclosing course, not from the
    // plan's element.
    return Leitura("CImportXmlFile::ReadXmlPlanoCurricular(): %s", [&] {
        const xmlNodePtr elCodigo = Doc::Filho(plano, "Codigo");
        const xmlNodePtr ano = Doc::Filho(plano, "Ano");
        const QString codigo =
            Corta(Doc::Texto(elCodigo).trimmed(), Largura("CodigoPlanoCursosXml", "Codigo"));
        const QString curso = codigoCurso.trimmed();
        if (codigo.isEmpty() || !ano || curso.isEmpty())
            return EmFalta(codigo.isEmpty() ? QStringLiteral("Codigo")
                           : !ano           ? QStringLiteral("Ano")
                                            : QStringLiteral("CodigoCurso"),
                           QStringLiteral("Plano de Curso %1:").arg(Mostra(codigo)),
                           QStringLiteral("Erro na importação do plano de curso %1.").arg(Mostra(codigo)),
                           erros);
        CExportPlanoCursoXmlSet rs(BD());
        EscrevePlano(rs, plano, codigo, curso, Numero(Doc::Texto(ano)), erros);
        return true;
    });
}

// A plan has no row of its own: one row is written per subject, repeating the plan, course and
// year. A plan without "DisciplinaDoPlano" children therefore writes nothing and reports nothing.
void CImportXmlFile::EscrevePlano(CExportPlanoCursoXmlSet& rs, xmlNodePtr plano, const QString& codigo,
                                  const QString& codigoCurso, int ano, std::vector<BugData>& erros) {
    const int numEpoca = m_pEpoca->GetNumEpoca();
    const int larguraDisciplina = Largura("CodigoPlanoCursosXml", "CodigoDisciplina");
    for (xmlNodePtr item : Doc::Filhos(plano, "DisciplinaDoPlano")) {
        AvancaLinha();
        const QString disciplina = Aparado(item, "CodigoDisciplina");
        if (disciplina.isEmpty()) {
            EmFalta(QStringLiteral("CodigoDisciplina"), QStringLiteral("Plano de Curso %1:").arg(codigo),
                    QStringLiteral("Erro na importação do plano de curso %1.").arg(codigo), erros);
            continue;
        }
        if (!Cabe(disciplina, larguraDisciplina, QStringLiteral("Código da disciplina"),
                  QStringLiteral("Plano de Curso %1:").arg(codigo),
                  QStringLiteral("Erro na importação do plano de curso %1.").arg(codigo), erros))
            continue;
        try {
            // The same set serves every subject, and in ReadXmlPlanosCursos every plan, so the
            // previous query must be closed before a new filter is set and opened.
            if (rs.IsOpen())
                rs.Close();
            // The five values together identify a row, and their order must follow the question
            // marks. Reading the same file twice adds nothing the second time, while a subject in
            // years 1 and 2 of a plan gets two rows.
            rs.SetFilter(
                QStringLiteral("NumEpoca=? AND Codigo=? AND CodigoCurso=? AND CodigoDisciplina=? AND "
                               "AnoCurso=?"),
                {numEpoca, codigo, codigoCurso, disciplina, ano});
            rs.Open();
            if (rs.IsEof()) {
                rs.AddNew();
                rs.m_NumEpoca = numEpoca;
                rs.m_Codigo = codigo;
                rs.m_CodigoCurso = codigoCurso;
                rs.m_CodigoDisciplina = disciplina;
                rs.m_AnoCurso = ano;
                rs.m_PeriodoCurso = QString();
                rs.Update();
                // The index of plans by subject no longer matches the table once a row is added,
                // so it is dropped. A subject that was already present leaves it as it is.
                m_PlanosPorDisciplina.Esquece();
            }
        } catch (const CADOException& e) {
            // The failure is confined to this subject: the row names it and the course, and the
            // loop goes on with the next one as long as the transaction is still alive.
            VerificaTransaccao(e);
            Acrescenta(erros, QStringLiteral("Plano de Curso %1:").arg(codigo),
                       QStringLiteral("Erro na importação da disciplina: %1 do curso: %2. %3")
                           .arg(disciplina, codigoCurso, e.GetErrorMessage()));
            Log(e.GetErrorMessage());
        }
    }
}
