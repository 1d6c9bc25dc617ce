#include "interchange/RegistosNovos.h"

#include "interchange/IndiceImportacao.h"
#include "interchange/XmlDocumento.h"
#include "model/Curso.h"
#include "model/Disciplina.h"
#include "model/Professor.h"
#include "model/Sala.h"
#include "model/Turma.h"
#include "store/TabHora.h"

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
    std::vector<xmlNodePtr> pilha;
    if (raiz)
        pilha.push_back(raiz);
    while (!pilha.empty()) {
        const xmlNodePtr no = pilha.back();
        pilha.pop_back();
        for (xmlNodePtr f = no->last; f; f = f->prev)
            if (f->type == XML_ELEMENT_NODE)
                pilha.push_back(f);
        if (Doc::IsElemento(no, "Sala")) {
            const QString codigo = Aparado(no, "Codigo");
            if (!Doc::Texto(Doc::Filho(no, "Nome")).isEmpty() && !codigo.isEmpty() &&
                !Aparado(no, "Sigla").isEmpty() && !Conta(Salas, Chave(codigo), no, razao))
                return false;
        } else if (Doc::IsElemento(no, "Disciplina")) {
            const QString sigla = Aparado(no, "Sigla");
            if (Doc::Filho(no, "Nome") && !Aparado(no, "Codigo").isEmpty() && !sigla.isEmpty() &&
                !Conta(Disciplinas, Chave(sigla), no, razao))
                return false;
        } else if (Doc::IsElemento(no, "Professor")) {
            const QString codigo = Aparado(no, "Codigo");
            if (Doc::Filho(no, "Nome") && !codigo.isEmpty() && !Conta(Docentes, Chave(codigo), no, razao))
                return false;
        } else if (Doc::IsElemento(no, "Curso")) {
            const QString sigla = Chave(Aparado(no, "Sigla"));
            const QString codigo = Chave(Aparado(no, "Codigo"));
            if (!Doc::Filho(no, "Nome") || sigla.isEmpty() || codigo.isEmpty())
                continue;
            // A course found by its sigla or by its code is the school's, or one counted before.
            const bool conhecido = m_Chaves[Cursos].count(sigla) || m_CodigosCursos.count(codigo);
            m_CodigosCursos.insert(codigo);
            if (conhecido)
                m_Chaves[Cursos].insert(sigla);
            else if (!Conta(Cursos, sigla, no, razao))
                return false;
        }
    }
    return true;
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
