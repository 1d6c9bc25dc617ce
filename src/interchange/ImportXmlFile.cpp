// The XML reader: loading, the helpers shared by the readers, and the readers of the reference
// elements (institution timetable, rooms, subjects, teachers, classes, courses, course plans).
#include "interchange/ImportXmlFile.h"

#include "db/ADODatabase.h"
#include "db/ADOException.h"
#include "db/DatabaseSchema.h"
#include "db/tables/ExportCursoXmlSet.h"
#include "db/tables/ExportDisciplinaXmlSet.h"
#include "db/tables/ExportDocenteXmlSet.h"
#include "db/tables/ExportHorarioXmlSet.h"
#include "db/tables/ExportPlanoCursoXmlSet.h"
#include "db/tables/ExportSalaXmlSet.h"
#include "db/tables/ExportTurmaXmlSet.h"
#include "interchange/TemposLectivos.h"
#include "model/Epoca.h"
#include "model/Professor.h"
#include "platform/MessageHandler.h"
#include "platform/TrcLogger.h"
#include "store/TabHora.h"

#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <exception>

namespace {

using Doc = CXmlDocumento;

// The text of a child element, trimmed; a missing child gives the empty text.
QString Aparado(xmlNodePtr elemento, const char* nome) {
    return Doc::Texto(Doc::Filho(elemento, nome)).trimmed();
}

QString TextoErro(const std::exception& e) {
    return QString::fromLocal8Bit(e.what()).left(256);
}

} // namespace

CImportXmlFile::CImportXmlFile(TabHora* tab, TEpoca* epoca, bool nonio, CMemoriaImportacao* memoria)
    : m_pTab(tab), m_pEpoca(epoca), m_bNonio(nonio), m_pMemoria(memoria) {}

// Helpers ---------------------------------------------------------------------------------------

CADODatabase* CImportXmlFile::BD() const {
    return m_pTab->GetDatabase();
}

bool CImportXmlFile::IsEpocaCorrente() const {
    const TEpoca* corrente = m_pTab->GetEpoca();
    return corrente && m_pEpoca && m_pTab->GetSolucao() && corrente->GetNumEpoca() == m_pEpoca->GetNumEpoca();
}

int CImportXmlFile::Largura(const char* tabela, const char* coluna) const {
    return CDatabaseSchema::GetColumnSize(BD(), QString::fromLatin1(tabela), QString::fromLatin1(coluna));
}

void CImportXmlFile::VerificaTransaccao(const CADOException& e) const {
    const CADODatabase* db = BD();
    if (db && db->GetTransactionLevel() > 0 && !db->IsInTransaction())
        throw CImportInterrompida{e.GetErrorMessage()};
}

bool CImportXmlFile::Leitura(const char* formatoLog, const std::function<bool()>& trabalho) {
    m_sLastError.clear();
    try {
        return trabalho();
    } catch (const CADOException& e) {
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

Professor* CImportXmlFile::ProcuraProfessor(const QString& codigo) const {
    const QString procurado = codigo.trimmed();
    for (const auto& p : m_pTab->GetProfessores())
        if (p && p->GetCodigo().trimmed().compare(procurado, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

void CImportXmlFile::Acrescenta(std::vector<BugData>& erros, const QString& registo, const QString& erro) {
    erros.push_back(BugData{registo, erro, 0});
}

bool CImportXmlFile::AcrescentaUnica(std::vector<BugData>& erros, const QString& registo,
                                     const QString& erro) {
    for (const BugData& b : erros)
        if (b.registo == registo && b.erro == erro)
            return false;
    Acrescenta(erros, registo, erro);
    return true;
}

void CImportXmlFile::Log(const QString& texto) {
    CTrcLogger::Log(3, "%s", texto.toUtf8().constData());
}

void CImportXmlFile::Log(const char* formato, const QString& texto) {
    CTrcLogger::Log(3, formato, texto.toUtf8().constData());
}

QString CImportXmlFile::Corta(const QString& texto, int largura) {
    if (largura <= 0)
        return texto;
    const QList<uint> cps = texto.toUcs4();
    if (cps.size() <= largura)
        return texto;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData()), largura);
}

QString CImportXmlFile::Ultimos(const QString& texto, int largura) {
    if (largura <= 0)
        return texto;
    const QList<uint> cps = texto.toUcs4();
    if (cps.size() <= largura)
        return texto;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData()) + (cps.size() - largura),
                             largura);
}

int CImportXmlFile::Numero(const QString& texto) {
    qsizetype i = 0;
    while (i < texto.size() && texto[i].isSpace())
        ++i;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == QLatin1Char('-') || texto[i] == QLatin1Char('+'))) {
        negativo = texto[i] == QLatin1Char('-');
        ++i;
    }
    long long valor = 0;
    for (; i < texto.size() && texto[i] >= QLatin1Char('0') && texto[i] <= QLatin1Char('9'); ++i)
        valor = std::min<long long>(valor * 10 + (texto[i].unicode() - u'0'), INT_MAX);
    return static_cast<int>(negativo ? -valor : valor);
}

// Loading ---------------------------------------------------------------------------------------

bool CImportXmlFile::LoadXmlFile(const QString& caminho) {
    const QFileInfo info(caminho);
    if (!info.exists() || !info.isFile()) {
        ShowErrorBox(QStringLiteral("Ficheiro %1 não existe! ").arg(caminho), QString(), QString());
        return false;
    }
    m_sNomeFicheiro = info.fileName();
    m_Documento.Liberta();
    try {
        QString razao;
        if (!m_Documento.Carrega(info.absoluteFilePath(), razao)) {
            ShowErrorBox(
                QStringLiteral("MSXML::DomDocument::load failed in file %1. \n").arg(m_sNomeFicheiro), razao,
                QString());
            return false;
        }
    } catch (const std::exception& e) {
        m_Documento.Liberta();
        m_sLastError = TextoErro(e);
        ShowErrorBox(QStringLiteral("Impossivel abrir o ficheiro XML: %1. \n").arg(m_sNomeFicheiro),
                     m_sLastError, QString());
        Log(m_sLastError);
        return false;
    }
    return true;
}

// Institution timetable ------------------------------------------------------------------------

bool CImportXmlFile::ReadXmlHorarioInstituicao(std::vector<BugData>&) {
    return Leitura(nullptr, [&] {
        const auto instituicoes = Doc::Elementos(m_Documento.Raiz(), "Instituicao");
        if (instituicoes.empty())
            return false;
        const xmlNodePtr instituicao = instituicoes.front();
        int tempo = 0;
        int inicio = 0;
        int fim = 0;
        // A missing or unreadable time ends the reader, for the day's limits as for the period.
        if (!TemposLectivos::Minutos(Aparado(instituicao, "Slot"), tempo) ||
            !TemposLectivos::Minutos(Aparado(instituicao, "HoraInicio"), inicio) ||
            !TemposLectivos::Minutos(Aparado(instituicao, "HoraFim"), fim))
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
    return Leitura(nullptr, [&] {
        CExportSalaXmlSet rs(BD());
        const int largura = Largura("CodigoSalasXml", "Sigla");
        for (xmlNodePtr sala : Doc::Elementos(m_Documento.Raiz(), "Sala")) {
            const xmlNodePtr elNome = Doc::Filho(sala, "Nome");
            const QString nome = Doc::Texto(elNome);
            const QString codigo = Aparado(sala, "Codigo");
            const QString sigla = Aparado(sala, "Sigla");
            if (!elNome || nome.isEmpty() || codigo.isEmpty() || sigla.isEmpty())
                continue;
            const int capacidade = Numero(Doc::Texto(Doc::Filho(sala, "Capacidade")));
            QStringList caracteristicas;
            for (xmlNodePtr c : Doc::Filhos(sala, "Caracteristica"))
                caracteristicas << Doc::Texto(c).trimmed();
            try {
                rs.AddNew();
                rs.m_Codigo = Numero(codigo);
                rs.m_Sigla = sigla;
                rs.m_Nome = nome.trimmed();
                rs.Update();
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
        const int numEpoca = m_pEpoca->GetNumEpoca();
        for (xmlNodePtr disciplina : Doc::Elementos(m_Documento.Raiz(), "Disciplina")) {
            const xmlNodePtr elNome = Doc::Filho(disciplina, "Nome");
            const xmlNodePtr elSigla = Doc::Filho(disciplina, "Sigla");
            const xmlNodePtr elCodigo = Doc::Filho(disciplina, "Codigo");
            if (!elNome || !elSigla || !elCodigo)
                continue;
            const QString nomeLido = Doc::Texto(elNome);
            const QString siglaLida = Doc::Texto(elSigla);
            const QString codigo = Doc::Texto(elCodigo).trimmed().toUpper();
            if (codigo.isEmpty() || (siglaLida.isEmpty() && nomeLido.isEmpty()))
                continue;
            const QString nome = Corta(nomeLido.trimmed(), largura);
            const QString sigla = siglaLida.trimmed();
            try {
                if (rs.IsOpen())
                    rs.Close();
                rs.SetFilter(QStringLiteral("NumEpoca=? AND Sigla=?"), {numEpoca, sigla});
                rs.Open();
                if (rs.IsEof()) {
                    rs.AddNew();
                    rs.m_NumEpoca = numEpoca;
                    rs.m_Codigo = codigo;
                    rs.m_Sigla = sigla;
                    rs.m_Nome = nome;
                    rs.Update();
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
        for (xmlNodePtr professor : Doc::Elementos(m_Documento.Raiz(), "Professor")) {
            const xmlNodePtr elNome = Doc::Filho(professor, "Nome");
            const QString codigo = Aparado(professor, "Codigo");
            if (!elNome || codigo.isEmpty())
                continue;
            const QString nome = Corta(Doc::Texto(elNome).trimmed(), largura);
            const QString categoria = Doc::Texto(Doc::Filho(professor, "Categoria"));
            const QString grupo = Doc::Texto(Doc::Filho(professor, "AreaCientifica"));
            const Professor* existente = ProcuraProfessor(codigo);
            try {
                rs.AddNew();
                rs.m_Codigo = codigo;
                rs.m_Nome = nome;
                rs.m_Numero = existente ? existente->GetNumero() : 0;
                rs.m_Categoria = categoria;
                rs.m_Grupo = grupo;
                rs.Update();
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
        for (xmlNodePtr turma : Doc::Elementos(m_Documento.Raiz(), "Turma")) {
            // The inner "Turma" elements, found by the same search, have no "Turma" child.
            const QString sigla = Aparado(turma, "Turma");
            if (sigla.isEmpty())
                continue;
            try {
                if (rs.IsOpen())
                    rs.Close();
                rs.SetFilter(QStringLiteral("Sigla=?"), {sigla});
                rs.Open();
                if (rs.IsEof()) {
                    rs.AddNew();
                    rs.m_NumEpoca = m_pEpoca->GetNumEpoca();
                    rs.m_Sigla = sigla;
                    rs.Update();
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
    return Leitura("CImportDigitalisCursos::ReadXmlFile(): %s", [&] {
        CExportCursoXmlSet rs(BD());
        for (xmlNodePtr curso : Doc::Elementos(m_Documento.Raiz(), "Curso")) {
            const QString sigla = Aparado(curso, "Sigla");
            const QString codigo = Aparado(curso, "Codigo");
            if (sigla.isEmpty() || codigo.isEmpty() || !Doc::Filho(curso, "Nome"))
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
            const QString sigla = Corta(Aparado(curso, "Sigla"), larguraSigla);
            const QString codigo = Corta(Aparado(curso, "Codigo"), larguraCodigo);
            const xmlNodePtr elNome = Doc::Filho(curso, "Nome");
            if (sigla.isEmpty() || codigo.isEmpty() || !elNome)
                continue;
            // Without its mapping row the course's record and plans are left out.
            if (!EscreveCursoXml(rs, sigla, codigo, erros))
                continue;
            if (m_bNonio)
                ImportCurso(sigla, codigo, Doc::Texto(elNome), erros);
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
        for (xmlNodePtr plano : Doc::Elementos(m_Documento.Raiz(), "PlanoCurricular")) {
            const QString codigo = Corta(Aparado(plano, "Codigo"), largura);
            const QString codigoCurso = Aparado(plano, "CodigoCurso");
            const xmlNodePtr ano = Doc::Filho(plano, "Ano");
            if (codigo.isEmpty() || codigoCurso.isEmpty() || !ano)
                continue;
            EscrevePlano(rs, plano, codigo, codigoCurso, Numero(Doc::Texto(ano)), erros);
        }
        return true;
    });
}

bool CImportXmlFile::ReadXmlPlanoCurricular(xmlNodePtr plano, const QString& codigoCurso,
                                            std::vector<BugData>& erros) {
    return Leitura("CImportXmlFile::ReadXmlPlanoCurricular(): %s", [&] {
        const xmlNodePtr elCodigo = Doc::Filho(plano, "Codigo");
        const xmlNodePtr ano = Doc::Filho(plano, "Ano");
        if (!elCodigo || !ano)
            return false;
        const QString codigo =
            Corta(Doc::Texto(elCodigo).trimmed(), Largura("CodigoPlanoCursosXml", "Codigo"));
        const QString curso = codigoCurso.trimmed();
        if (codigo.isEmpty() || curso.isEmpty())
            return false;
        CExportPlanoCursoXmlSet rs(BD());
        EscrevePlano(rs, plano, codigo, curso, Numero(Doc::Texto(ano)), erros);
        return true;
    });
}

void CImportXmlFile::EscrevePlano(CExportPlanoCursoXmlSet& rs, xmlNodePtr plano, const QString& codigo,
                                  const QString& codigoCurso, int ano, std::vector<BugData>& erros) {
    const int numEpoca = m_pEpoca->GetNumEpoca();
    for (xmlNodePtr item : Doc::Filhos(plano, "DisciplinaDoPlano")) {
        const QString disciplina = Aparado(item, "CodigoDisciplina");
        if (disciplina.isEmpty())
            continue;
        try {
            if (rs.IsOpen())
                rs.Close();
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
            }
        } catch (const CADOException& e) {
            VerificaTransaccao(e);
            Acrescenta(erros, QStringLiteral("Plano de Curso %1:").arg(codigo),
                       QStringLiteral("Erro na importação da disciplina: %1 do curso: %2. %3")
                           .arg(disciplina, codigoCurso, e.GetErrorMessage()));
            Log(e.GetErrorMessage());
        }
    }
}
