#pragma once

#include <QString>

#include <cstddef>
#include <memory>
#include <unordered_map>

// A list of the data store or of the open solution (records, timetables) found by a key in memory,
// for the look-ups an import or a build of the term makes per element or row, where a walk of the
// list each time would make their time grow with the square of the file or of the term. While an
// import or one step of a build runs it only appends to these lists: the index takes in the
// elements appended since its last look-up, and starts again when it is given another list, a
// shorter one, or one whose last element it saw is no longer there. A key's first element is
// found, as a walk from the front would find it.
template <class T, class Chave> class CIndiceLista {
public:
    // The first element of the list whose key (chaveDe of the element) is `chave`; null when none.
    template <class Lista, class F> T* Procura(const Lista& lista, const Chave& chave, F&& chaveDe) {
        if (m_pLista != &lista || m_nVistos > lista.size() ||
            (m_nVistos > 0 && Ponteiro(lista[m_nVistos - 1]) != m_pUltimo)) {
            m_pLista = &lista;
            m_nVistos = 0;
            m_Elementos.clear();
        }
        for (; m_nVistos < lista.size(); ++m_nVistos)
            if (T* elemento = Ponteiro(lista[m_nVistos]))
                m_Elementos.emplace(chaveDe(*elemento), elemento);
        m_pUltimo = m_nVistos > 0 ? Ponteiro(lista[m_nVistos - 1]) : nullptr;
        const auto it = m_Elementos.find(chave);
        return it == m_Elementos.end() ? nullptr : it->second;
    }

private:
    template <class U> static T* Ponteiro(const std::unique_ptr<U>& p) { return p.get(); }
    template <class U> static T* Ponteiro(U* p) { return p; }

    const void* m_pLista = nullptr;
    std::size_t m_nVistos = 0;
    const T* m_pUltimo = nullptr;
    std::unordered_map<Chave, T*> m_Elementos;
};
