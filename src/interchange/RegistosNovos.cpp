#include "interchange/RegistosNovos.h"

#include "db/ADOException.h"
#include "db/tables/ExportTurmaXmlSet.h"
#include "interchange/ImportXmlFile.h"
#include "interchange/IndiceImportacao.h"
#include "interchange/XmlDocumento.h"
#include "model/Curso.h"
#include "model/Disciplina.h"
#include "model/Professor.h"
#include "model/Sala.h"
#include "model/Turma.h"
#include "store/TabHora.h"

#include <optional>

namespace {

using Doc = CXmlDocumento;

QString Aparado(xmlNodePtr elemento, const char* nome) {
    return Doc::Texto(Doc::Filho(elemento, nome)).trimmed();
}

// The key as the database's text keys compare (only the ASCII letters' case folded).
QString Chave(const QString& texto) {
    return CIndiceImportacao::Chave(texto.trimmed());
}

const char* NomeTipo(CRegistosNovos::ETipo tipo) {
    switch (tipo) {
    case CRegistosNovos::Turmas:
        return "turmas";
    case CRegistosNovos::Docentes:
        return "docentes";
    case CRegistosNovos::Salas:
        return "salas";
    case CRegistosNovos::Disciplinas:
        return "disciplinas";
    case CRegistosNovos::Cursos:
        return "cursos";
    }
    return "";
}

// What the readers of both platforms ask of a room and of a teacher before they file it; its code.
bool SalaLida(xmlNodePtr sala, QString& codigo) {
    codigo = Aparado(sala, "Codigo");
    return !Doc::Texto(Doc::Filho(sala, "Nome")).isEmpty() && !codigo.isEmpty() &&
           !Aparado(sala, "Sigla").isEmpty();
}

bool ProfessorLido(xmlNodePtr professor, QString& codigo) {
    codigo = Aparado(professor, "Codigo");
    return Doc::Filho(professor, "Nome") && !codigo.isEmpty();
}

// The key of the code-mapping row that the SiGES-DIGITALIS reader of the kind writes for the
// element, unless one of that key is there; none when the reader passes the element over.
std::optional<QString> ChaveCodigo(CRegistosNovos::ETipo tipo, xmlNodePtr no) {
    QString codigo;
    switch (tipo) {
    case CRegistosNovos::Turmas: {
        // The inner "Turma" elements, found by the same search, have no "Turma" child.
        const QString sigla = Aparado(no, "Turma");
        if (sigla.isEmpty())
            return std::nullopt;
        return Chave(sigla);
    }
    case CRegistosNovos::Docentes:
        if (!ProfessorLido(no, codigo))
            return std::nullopt;
        return Chave(codigo);
    case CRegistosNovos::Salas: {
        // The mapping row's key is the code as a number.
        int numero = 0;
        if (!SalaLida(no, codigo) || !CImportXmlFile::Numero(codigo, numero) || numero < 0)
            return std::nullopt;
        return QString::number(numero);
    }
    case CRegistosNovos::Disciplinas: {
        // A subject with a name and no sigla is mapped under the empty sigla.
        const xmlNodePtr nome = Doc::Filho(no, "Nome");
        const xmlNodePtr sigla = Doc::Filho(no, "Sigla");
        if (!nome || !sigla || Aparado(no, "Codigo").isEmpty() ||
            (Doc::Texto(sigla).isEmpty() && Doc::Texto(nome).isEmpty()))
            return std::nullopt;
        return Chave(Doc::Texto(sigla));
    }
    case CRegistosNovos::Cursos: {
        const QString sigla = Aparado(no, "Sigla");
        codigo = Aparado(no, "Codigo");
        if (sigla.isEmpty() || codigo.isEmpty() || !Doc::Filho(no, "Nome"))
            return std::nullopt;
        // Sigla and code together; no text of a file holds the character between them.
        return Chave(sigla) + QChar(u'\0') + Chave(codigo);
    }
    }
    return std::nullopt;
}

// The element each SiGES-DIGITALIS reader files, per kind.
const char* ElementoCodigo(CRegistosNovos::ETipo tipo) {
    switch (tipo) {
    case CRegistosNovos::Turmas:
        return "Turma";
    case CRegistosNovos::Docentes:
        return "Professor";
    case CRegistosNovos::Salas:
        return "Sala";
    case CRegistosNovos::Disciplinas:
        return "Disciplina";
    case CRegistosNovos::Cursos:
        return "Curso";
    }
    return "";
}

template <class T, class F>
void Junta(std::unordered_set<QString>& chaves, const std::vector<std::unique_ptr<T>>& registos, F&& chave) {
    for (const auto& r : registos)
        if (r)
            chaves.insert(Chave(chave(*r)));
}

} // namespace

CRegistosNovos::CRegistosNovos(const TabHora* tab) {
    if (!tab)
        return;
    Junta(m_Chaves[Turmas], tab->GetTurmas(), [](const Turma& t) { return t.GetSigla(); });
    Junta(m_Chaves[Docentes], tab->GetProfessores(), [](const Professor& p) { return p.GetCodigo(); });
    Junta(m_Chaves[Salas], tab->GetSalas(), [](const Sala& s) { return s.GetCodigo(); });
    Junta(m_Chaves[Disciplinas], tab->GetDisciplinas(), [](const Disciplina& d) { return d.GetSigla(); });
    Junta(m_Chaves[Cursos], tab->GetCursos(), [](const CCurso& c) { return c.GetSigla(); });
    Junta(m_CodigosCursos, tab->GetCursos(), [](const CCurso& c) { return c.GetCodigoXml(); });
}

CRegistosNovos CRegistosNovos::Digitalis(const TabHora* tab, int numEpoca) {
    CRegistosNovos novos;
    if (!tab || !tab->GetDatabase())
        return novos;
    // The import empties the term's codes and the all-terms tables of teachers, rooms and courses:
    // the classes of the other terms stay, and a class mapped in any term is not mapped again.
    try {
        CExportTurmaXmlSet rs(tab->GetDatabase());
        rs.SetFilter(QStringLiteral("NumEpoca<>?"), {numEpoca});
        for (rs.Open(); !rs.IsEof(); rs.MoveNext())
            novos.m_Chaves[Turmas].insert(Chave(rs.m_Sigla.Value()));
    } catch (const CADOException&) {
        // No mapping tables yet: the import makes them, empty.
        novos.m_Chaves[Turmas].clear();
    }
    return novos;
}

bool CRegistosNovos::Conta(ETipo tipo, const QString& chave, xmlNodePtr elemento, QString& razao) {
    if (!m_Chaves[tipo].insert(chave).second)
        return true;
    if (++m_Novos[tipo] <= m_nMaximo)
        return true;
    razao = QStringLiteral("O ficheiro criaria mais de %1 %2; o elemento %3 da linha %4 passa o limite.")
                .arg(m_nMaximo)
                .arg(QLatin1String(NomeTipo(tipo)),
                     QString::fromUtf8(reinterpret_cast<const char*>(elemento->name)))
                .arg(xmlGetLineNo(elemento));
    return false;
}

bool CRegistosNovos::ContaEntidades(xmlNodePtr raiz, QString& razao) {
    // Every element once, in document order, as the readers find them at any depth; what each
    // reader needs before it writes a record.
    return Doc::PercorreElementos(raiz, [&](xmlNodePtr no) {
        QString codigo;
        if (Doc::IsElemento(no, "Sala"))
            return !SalaLida(no, codigo) || Conta(Salas, Chave(codigo), no, razao);
        if (Doc::IsElemento(no, "Disciplina")) {
            const QString sigla = Aparado(no, "Sigla");
            return !(Doc::Filho(no, "Nome") && !Aparado(no, "Codigo").isEmpty() && !sigla.isEmpty()) ||
                   Conta(Disciplinas, Chave(sigla), no, razao);
        }
        if (Doc::IsElemento(no, "Professor"))
            return !ProfessorLido(no, codigo) || Conta(Docentes, Chave(codigo), no, razao);
        if (Doc::IsElemento(no, "Curso")) {
            const QString sigla = Chave(Aparado(no, "Sigla"));
            codigo = Chave(Aparado(no, "Codigo"));
            if (!Doc::Filho(no, "Nome") || sigla.isEmpty() || codigo.isEmpty())
                return true;
            // A course found by its sigla or by its code is the school's, or one counted before.
            const bool conhecido = m_Chaves[Cursos].count(sigla) || m_CodigosCursos.count(codigo);
            m_CodigosCursos.insert(codigo);
            if (!conhecido)
                return Conta(Cursos, sigla, no, razao);
            m_Chaves[Cursos].insert(sigla);
        }
        return true;
    });
}

bool CRegistosNovos::ContaAulas(xmlNodePtr raiz, QString& razao) {
    for (xmlNodePtr aulas : Doc::Elementos(raiz, "AulasDisciplina"))
        for (xmlNodePtr aula : Doc::Filhos(aulas, "Aula"))
            for (xmlNodePtr turno : Doc::Filhos(aula, "Turno"))
                for (xmlNodePtr turma : Doc::Filhos(turno, "NomeTurma")) {
                    const QString sigla = Doc::Texto(turma).trimmed();
                    if (!sigla.isEmpty() && !Conta(Turmas, Chave(sigla), turma, razao))
                        return false;
                }
    return true;
}

bool CRegistosNovos::ContaCodigos(ETipo tipo, xmlNodePtr raiz, QString& razao) {
    for (xmlNodePtr no : Doc::Elementos(raiz, ElementoCodigo(tipo))) {
        const std::optional<QString> chave = ChaveCodigo(tipo, no);
        if (chave && !Conta(tipo, *chave, no, razao))
            return false;
    }
    return true;
}
