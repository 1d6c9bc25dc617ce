// The entity writers of the exchange XML exports: each appends its elements, every value as an
// element's text, and answers whether the outside platform knows the entity, by a lookup in the
// code table that the platform's import filled. Values are bound into the lookups.
#include "db/ADOException.h"
#include "db/tables/ExportDisciplinaXmlSet.h"
#include "db/tables/ExportDocenteXmlSet.h"
#include "db/tables/ExportPlanoCursoXmlSet.h"
#include "db/tables/ExportSalaXmlSet.h"
#include "model/Curso.h"
#include "model/DiscAtrib.h"
#include "model/Disciplina.h"
#include "model/Epoca.h"
#include "model/GrupoDisc.h"
#include "model/Professor.h"
#include "model/ProfessorHorario.h"
#include "model/Sala.h"
#include "model/TurmaHorario.h"
#include "platform/TrcLogger.h"
#include "platform/XmlTexto.h"

namespace {

// An element appended to the parent, with the text (escaped by libxml2) when there is one.
xmlNodePtr elemento(xmlNodePtr pai, const char* nome, const QString& texto) {
    // An empty value still produces its element, without a text node, so the set of child elements
    // does not depend on the data.
    if (texto.isEmpty())
        return xmlNewChild(pai, nullptr, XmlStr(nome), nullptr);
    const QByteArray utf8 = texto.toUtf8();
    // xmlNewTextChild escapes characters such as & and <, while xmlNewChild would read its content
    // as markup with entity references. libxml2 expects UTF-8 and copies the text, so the byte
    // array may go when the function returns.
    return xmlNewTextChild(pai, nullptr, XmlStr(nome), XmlStr(utf8.constData()));
}

void logErro(const char* metodo, const CADOException& e) {
    CTrcLogger::Log(3, "%s() - %s", metodo, e.GetErrorMessage().toUtf8().constData());
}

} // namespace

// The element is written in full whatever the lookup gives; the result tells only whether a row
// with this code was found. Children appear in the order of the calls: Nome, Sigla, Codigo.
bool Professor::ExportXml(xmlNodePtr pai, xmlDocPtr, CADODatabase* db) const {
    xmlNodePtr professor = xmlNewChild(pai, nullptr, XmlStr("Professor"), nullptr);
    elemento(professor, "Nome", m_sNome);
    elemento(professor, "Sigla", m_sEmail);
    bool encontrado = false;
    try {
        CExportDocenteXmlSet rs(db);
        rs.SetFilter(QStringLiteral("Codigo=?"), {m_sCodigo});
        rs.Open();
        encontrado = !rs.IsEof();
        rs.Close();
    } catch (const CADOException& e) {
        logErro("Professor::ExportXml", e);
        // The flag may already be true if a call after IsEof throws, so a failed lookup is put
        // back to not found.
        encontrado = false;
    }
    elemento(professor, "Codigo", m_sCodigo);
    return encontrado;
}

bool ProfessorHorario::ExportXml(xmlNodePtr pai, xmlDocPtr doc, CADODatabase* db) const {
    // Without a teacher nothing is appended and the answer is false.
    return m_pProfessor && m_pProfessor->ExportXml(pai, doc, db);
}

// The lookup runs before the element is built because it can replace the room's name: Nome starts
// as the room's own sigla and becomes the name in the found row.
bool Sala::ExportXml(xmlNodePtr pai, xmlDocPtr, CADODatabase* db) const {
    QString nome = m_sSigla;
    bool encontrado = false;
    bool numero = false;
    // The code is bound as a number. " 12 " is looked up as 12, while an empty code or "A12" skips
    // the query, leaving the sigla as the name and false as the answer. The Codigo element still
    // gets the text as stored.
    const qlonglong codigo = m_sCodigo.trimmed().toLongLong(&numero);
    if (numero) {
        try {
            CExportSalaXmlSet rs(db);
            rs.SetFilter(QStringLiteral("Codigo=?"), {codigo});
            rs.Open();
            if (!rs.IsEof()) {
                encontrado = true;
                nome = rs.m_Nome;
            }
            rs.Close();
        } catch (const CADOException& e) {
            logErro("Sala::ExportXml", e);
            encontrado = false;
        }
    }
    xmlNodePtr sala = xmlNewChild(pai, nullptr, XmlStr("Sala"), nullptr);
    elemento(sala, "Sigla", m_sSigla);
    elemento(sala, "Nome", nome);
    elemento(sala, "Codigo", m_sCodigo);
    return encontrado;
}

// Appends its elements straight to the given parent, with no element of its own around them. The
// subject may be null, which leaves its name empty.
bool DiscAtrib::ExportXml(xmlNodePtr pai, xmlDocPtr, const TEpoca* epoca, CADODatabase* db) const {
    elemento(pai, "NomeDisciplina", m_pDisciplina ? m_pDisciplina->GetNome() : QString());
    elemento(pai, "SiglaDisciplina", GetSiglaDisciplina());
    elemento(pai, "Tipologia", m_TipoAula.GetCodigoExterno());
    bool encontrado = true;
    // The subject's own code is the fallback: it stays when no row is found or the lookup fails
    // before a row's code is read. A null subject starts from "0".
    QString codigo = m_pDisciplina ? m_pDisciplina->GetCodigo() : QStringLiteral("0");
    try {
        CExportDisciplinaXmlSet rs(db);
        // A null term is looked up as term 0.
        rs.SetFilter(QStringLiteral("NumEpoca=? AND Sigla=?"),
                     {epoca ? epoca->GetNumEpoca() : 0, GetSiglaDisciplina()});
        rs.Open();
        if (rs.IsEof())
            encontrado = false;
        else
            codigo = rs.m_Codigo;
        rs.Close();
    } catch (const CADOException& e) {
        // The subject is reported as unknown: its code could not be looked up.
        logErro("Disciplina::ExportXml", e);
        encontrado = false;
    }
    // "0" stands for no code and goes out as an empty element; a row holding "1234" gives 1234.
    elemento(pai, "CodigoDisciplina", codigo == QLatin1String("0") ? QString() : codigo);
    // A group with a single member is not exported as a grouping.
    const bool agrupada = m_pGrupo && m_pGrupo->GetNumMembros() >= 2;
    elemento(pai, "Agrupamento", agrupada ? m_pGrupo->GetNome() : QString());
    return encontrado;
}

// A row must match the term, the subject's own code, the course and the year together. The class's
// own values are written when there is none, so the Turma element is complete either way.
bool DiscAtrib::ExportTurmaXml(xmlNodePtr pai, xmlDocPtr, CADODatabase* db, int numEpoca) const {
    xmlNodePtr turma = xmlNewChild(pai, nullptr, XmlStr("Turma"), nullptr);
    elemento(turma, "NomeTurma", m_pTurma ? m_pTurma->GetNome() : QString());
    const int ano = m_pTurma ? m_pTurma->GetAnoCurso() : 0;
    const CCurso* curso = m_pTurma ? m_pTurma->GetCurso() : nullptr;
    QString textoAno = QString::number(ano);
    QString codigoCurso = curso ? curso->GetCodigoXml() : QString();
    bool encontrado = false;
    try {
        CExportPlanoCursoXmlSet rs(db);
        rs.SetFilter(
            QStringLiteral("NumEpoca=? AND CodigoDisciplina=? AND CodigoCurso=? AND AnoCurso=?"),
            {numEpoca, m_pDisciplina ? m_pDisciplina->GetCodigo() : QStringLiteral("0"), codigoCurso, ano});
        rs.Open();
        if (!rs.IsEof()) {
            encontrado = true;
            // Year and course are taken from the found row, in place of the class's own values.
            textoAno = QString::number(static_cast<int>(rs.m_AnoCurso));
            codigoCurso = rs.m_CodigoCurso;
        }
        rs.Close();
    } catch (const CADOException& e) {
        logErro("DiscAtrib::ExportTurmaXml", e);
        encontrado = false;
    }
    // Applied after the lookup so that it also overrides a found row: year 0, which would
    // otherwise print as "0", and a missing course both give empty elements.
    if (ano == 0)
        textoAno.clear();
    if (!curso)
        codigoCurso.clear();
    elemento(turma, "Ano", textoAno);
    elemento(turma, "CodigoCurso", codigoCurso);
    return encontrado;
}
