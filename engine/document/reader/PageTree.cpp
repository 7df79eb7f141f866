#include "PageTree.h"

#include <set>
#include <utility>

namespace tolvane {

namespace {

struct Box {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// What a node hands down to its kids.
struct Attrs {
    Box media{0, 0, 612, 792};  // the library's default: US Letter
    Box crop;
    bool haveCrop = false;
    int rotate = 0;
};

using Fetch = std::function<SourceValue(int, int)>;

SourceValue Resolved(const Fetch &fetch, const SourceValue &v)
{
    return v.kind == SourceValue::kRef ? fetch(v.num, v.gen) : v;
}

// A box entry: 1 read, 0 absent or unusable (the inherited one stays), -1
// a form whose reading we don't mirror.
int ReadBox(const Fetch &fetch, const SourceValue &dict, const char *key, Box *out)
{
    const SourceValue *entry = dict.Find(key);
    if (!entry)
        return 0;
    const SourceValue array = Resolved(fetch, *entry);
    if (array.kind != SourceValue::kArray || array.items.size() != 4)
        return 0;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        const SourceValue n = Resolved(fetch, array.items[size_t(i)]);
        if (n.kind != SourceValue::kInt && n.kind != SourceValue::kReal)
            return 0;
        v[i] = n.Number();
    }
    if (v[0] == 0 && v[1] == 0 && v[2] == 0 && v[3] == 0)
        return -1;
    Box b{v[0], v[1], v[2], v[3]};
    if (b.x1 > b.x2)
        std::swap(b.x1, b.x2);
    if (b.y1 > b.y2)
        std::swap(b.y1, b.y2);
    *out = b;
    return 1;
}

// The attributes of `dict` over those of its parent; false for a form we
// don't mirror.
bool ReadAttrs(const Fetch &fetch, const SourceValue &dict, Attrs *attrs)
{
    Box box;
    int r = ReadBox(fetch, dict, "MediaBox", &box);
    if (r < 0)
        return false;
    if (r > 0)
        attrs->media = box;
    r = ReadBox(fetch, dict, "CropBox", &box);
    if (r < 0)
        return false;
    if (r > 0) {
        attrs->crop = box;
        attrs->haveCrop = true;
    }
    if (!attrs->haveCrop)
        attrs->crop = attrs->media;
    if (const SourceValue *rotate = dict.Find("Rotate")) {
        if (rotate->kind != SourceValue::kInt || rotate->integer < -36000 || rotate->integer > 36000)
            return false;
        int v = int(rotate->integer);
        while (v < 0)
            v += 360;
        while (v >= 360)
            v -= 360;
        attrs->rotate = v;
    }
    return true;
}

double Clip(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }

bool AcceptedEntry(const SourceValue &page, const char *key)
{
    const SourceValue *v = page.Find(key);
    return !v || v->kind == SourceValue::kRef || v->kind == SourceValue::kArray || v->kind == SourceValue::kNull;
}

}  // namespace

bool WalkPageTree(const Fetch &fetch, const SourceValue &root, int claimed, int objects,
                  std::vector<PageTreePage> *pages, PageTreeShape *shape)
{
    PageTreeShape ignored;
    if (!shape)
        shape = &ignored;
    *shape = PageTreeShape::kUnknown;
    pages->clear();
    if (claimed <= 0)
        return true;
    const SourceValue *pagesRef = root.kind == SourceValue::kDict ? root.Find("Pages") : nullptr;
    if (!pagesRef || pagesRef->kind != SourceValue::kRef || pagesRef->num < 0 || pagesRef->num >= objects)
        return false;
    struct Node {
        SourceValue kids;
        int num;
        Attrs attrs;
        size_t next = 0;
    };
    std::vector<Node> stack;
    // The inner nodes reached, so that a node under two parents is known
    // without a second walk; a page that holds /Kids too leaves the shape
    // unknown (a walk that descends wherever /Kids is an array would go
    // below it).
    std::set<std::pair<int, int>> inner{{pagesRef->num, pagesRef->gen}};
    bool pageWithKids = false;
    {
        SourceValue top = fetch(pagesRef->num, pagesRef->gen);
        if (top.kind != SourceValue::kDict)
            return false;
        Node n;
        n.num = pagesRef->num;
        if (!ReadAttrs(fetch, top, &n.attrs))
            return false;
        const SourceValue *kids = top.Find("Kids");
        n.kids = kids ? Resolved(fetch, *kids) : SourceValue();
        stack.push_back(std::move(n));
    }
    while (!stack.empty() && int(pages->size()) < claimed) {
        Node &node = stack.back();
        if (node.kids.kind != SourceValue::kArray)
            return false;
        if (node.next >= node.kids.items.size()) {
            stack.pop_back();
            if (!stack.empty())
                ++stack.back().next;
            continue;
        }
        const SourceValue &ref = node.kids.items[node.next];
        if (ref.kind != SourceValue::kRef)
            return false;
        for (const Node &up : stack)
            if (up.num == ref.num)
                return false;  // a loop: left to the library
        SourceValue kid = fetch(ref.num, ref.gen);
        if (kid.kind != SourceValue::kDict)
            return false;
        const SourceValue *type = kid.Find("Type");
        const bool isPage = (type && type->IsName("Page")) || !kid.Find("Kids");
        Attrs attrs = node.attrs;
        if (!ReadAttrs(fetch, kid, &attrs))
            return false;
        if (isPage) {
            pageWithKids = pageWithKids || kid.Find("Kids");
            if (!AcceptedEntry(kid, "Contents") || !AcceptedEntry(kid, "Annots"))
                return false;
            // A crop box larger than the media box is cut by a rule we
            // don't mirror.
            if (attrs.crop.x2 - attrs.crop.x1 > attrs.media.x2 - attrs.media.x1 ||
                attrs.crop.y2 - attrs.crop.y1 > attrs.media.y2 - attrs.media.y1)
                return false;
            PageTreePage p;
            p.num = ref.num;
            p.gen = ref.gen;
            const Box &m = attrs.media;
            p.mediaX1 = m.x1;
            p.mediaY1 = m.y1;
            p.mediaX2 = m.x2;
            p.mediaY2 = m.y2;
            p.cropX1 = Clip(attrs.crop.x1, m.x1, m.x2);
            p.cropY1 = Clip(attrs.crop.y1, m.y1, m.y2);
            p.cropX2 = Clip(attrs.crop.x2, m.x1, m.x2);
            p.cropY2 = Clip(attrs.crop.y2, m.y1, m.y2);
            p.rotate = attrs.rotate;
            pages->push_back(p);
            ++node.next;
        } else {
            if (!inner.insert({ref.num, ref.gen}).second) {
                *shape = PageTreeShape::kShared;
                return false;
            }
            Node n;
            n.num = ref.num;
            n.attrs = attrs;
            n.kids = Resolved(fetch, *kid.Find("Kids"));
            stack.push_back(std::move(n));
        }
    }
    // Stopped at the claimed count: the tree is whole only when no kid is
    // left below any node still open (the top one's current kid is done,
    // the others' current kids are being walked).
    bool rest = false;
    for (size_t i = 0; i < stack.size(); ++i)
        rest = rest || stack[i].next + (i + 1 < stack.size() ? 1 : 0) < stack[i].kids.items.size();
    if (!rest && !pageWithKids)
        *shape = PageTreeShape::kTree;
    return true;
}

}  // namespace tolvane
