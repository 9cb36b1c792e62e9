// Random queries over random fake objects, each evaluated by the find object
// and by set algebra; the seed is printed so a failure can be replayed
// (ORV_SEARCH_SEED sets it).
//
// The evaluator takes its candidates only from operands that can enumerate
// (streams, and inner nodes over them), so the generator leaves out what
// set algebra does not describe:
// - an OR of an operand that can enumerate with one that cannot (a filter,
//   or an AND of filters): its candidates would come from the first only,
//   until its streams run out (the node tests show that case);
// - filters that move the position they check: a moved position becomes a
//   candidate of the nodes above.
// Positions are whole documents (field 0), so comparing document numbers
// is what the evaluator's comparison without precision does.
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "search/find.h"
#include "search/schanswer.h"
#include "search/tests/fakesearch.h"

namespace {

constexpr DWORD kDocs = 40;

struct ModelObject {
    ClFakeSearch* fake;
    bool stream;
    bool checks;  // false: the check answers E_NOTIMPL
    std::set<DWORD> docs;
};

struct ModelNode {
    int op;  // FND_OP value; leaves 0
    int object = -1;
    std::unique_ptr<ModelNode> left, right;
};

class Model {
public:
    Model(const std::vector<ModelObject>& objects, int base) : m_objects(objects), m_base(base) {}

    // The state a node takes when it is reset.
    int StartState(const ModelNode& node) const
    {
        switch (node.op) {
        case FND_OP_TRUE:
            return 1;
        case FND_OP_FALSE:
            return -1;
        case FND_OP_AND:
            return SchAndAnswer(StartState(*node.left), StartState(*node.right));
        case FND_OP_OR:
            return SchOrAnswer(StartState(*node.left), StartState(*node.right));
        case FND_OP_SUB:
            return SchSubAnswer(StartState(*node.left), StartState(*node.right));
        default:
            return 0;
        }
    }

    bool Enumerates(const ModelNode& node) const
    {
        if (node.op == FND_OP_NONE)
            return m_objects[node.object].stream;
        if (node.op == FND_OP_TRUE || node.op == FND_OP_FALSE || SchIsFinal(StartState(node)))
            return false;
        if (node.op == FND_OP_SUB)
            return Enumerates(*node.left);
        return Enumerates(*node.left) || Enumerates(*node.right);
    }

    // An OR that joins an operand that can enumerate with one that cannot
    // (not a constant): its candidates come from the first only.
    bool HasMixedOr(const ModelNode& node) const
    {
        if (!node.left)
            return false;
        if (node.op == FND_OP_OR && !SchIsFinal(StartState(node))) {
            const ModelNode& left = *node.left;
            const ModelNode& right = *node.right;
            auto constant = [&](const ModelNode& operand) { return SchIsFinal(StartState(operand)); };
            if (Enumerates(left) != Enumerates(right) && !constant(left) && !constant(right))
                return true;
        }
        return HasMixedOr(*node.left) || HasMixedOr(*node.right);
    }

    // Set algebra; a filter that cannot check takes every document.
    bool Takes(const ModelNode& node, DWORD doc) const
    {
        switch (node.op) {
        case FND_OP_NONE: {
            const ModelObject& object = m_objects[node.object];
            return (!object.checks && !object.stream) || object.docs.count(doc) != 0;
        }
        case FND_OP_TRUE:
            return true;
        case FND_OP_FALSE:
            return false;
        case FND_OP_AND:
            return Takes(*node.left, doc) && Takes(*node.right, doc);
        case FND_OP_OR:
            return Takes(*node.left, doc) || Takes(*node.right, doc);
        case FND_OP_SUB:
            return Takes(*node.left, doc) && !Takes(*node.right, doc);
        default:
            return false;
        }
    }

    // NOT x is the base less x, as the evaluator rewrites it.
    std::unique_ptr<ModelNode> Rewrite(const ModelNode& node) const
    {
        auto copy = std::make_unique<ModelNode>();
        copy->op = node.op;
        copy->object = node.object;
        if (node.op == FND_OP_NOT) {
            copy->op = FND_OP_SUB;
            copy->left = std::make_unique<ModelNode>();
            copy->left->op = FND_OP_NONE;
            copy->left->object = m_base;
            copy->right = Rewrite(*node.left);
        } else if (node.left) {
            copy->left = Rewrite(*node.left);
            copy->right = Rewrite(*node.right);
        }
        return copy;
    }

private:
    const std::vector<ModelObject>& m_objects;
    int m_base;
};

class RandomFindTest : public SearchTest {
protected:
    std::mt19937 m_random;

    int Below(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }

    ModelObject MakeObject(bool base)
    {
        ModelObject object;
        const int density = base ? 90 : 10 + Below(60);
        for (DWORD doc = 1; doc <= kDocs; ++doc)
            if (Below(100) < density)
                object.docs.insert(doc);
        std::vector<ClDocId> docs;
        for (DWORD doc : object.docs)
            docs.emplace_back(doc, 0);
        static const unsigned kinds[] = {kFakeIterator, kFakeFilter, kFakeForward, kFakeDateFind};
        const unsigned kind = base ? kFakeIterator : kinds[Below(4)];
        object.fake = Make(kind, docs);
        object.stream = kind != kFakeFilter;
        object.checks = base || Below(4) != 0;
        if (!object.checks) {
            object.fake->m_checkResult = E_NOTIMPL;
        } else if (kind == kFakeDateFind) {
            object.fake->m_checkAtResult = S_OK;  // answers 2 for every element
        }
        return object;
    }

    std::unique_ptr<ModelNode> MakeTree(int depth, int objects)
    {
        auto node = std::make_unique<ModelNode>();
        const int pick = depth >= 4 ? 6 + Below(4) : Below(10);
        if (pick < 2) {
            node->op = FND_OP_AND;
        } else if (pick < 4) {
            node->op = FND_OP_OR;
        } else if (pick < 5) {
            node->op = FND_OP_SUB;
        } else if (pick < 6) {
            node->op = FND_OP_NOT;
            node->left = MakeTree(depth + 1, objects);
            return node;
        } else if (pick < 7 && Below(3) == 0) {
            node->op = Below(2) ? FND_OP_TRUE : FND_OP_FALSE;
            return node;
        } else {
            node->op = FND_OP_NONE;
            node->object = Below(objects);
            return node;
        }
        node->left = MakeTree(depth + 1, objects);
        node->right = MakeTree(depth + 1, objects);
        return node;
    }

    ClQuery ToQuery(const ModelNode& node, const std::vector<ModelObject>& objects)
    {
        switch (node.op) {
        case FND_OP_NONE:
            return ClQuery(objects[node.object].fake->Unknown());
        case FND_OP_TRUE:
            return ClQuery(true);
        case FND_OP_FALSE:
            return ClQuery(false);
        case FND_OP_AND:
            return ToQuery(*node.left, objects) & ToQuery(*node.right, objects);
        case FND_OP_OR:
            return ToQuery(*node.left, objects) | ToQuery(*node.right, objects);
        case FND_OP_SUB:
            return ToQuery(*node.left, objects) - ToQuery(*node.right, objects);
        default:
            return !ToQuery(*node.left, objects);
        }
    }
};

std::string Text(const std::vector<DWORD>& numbers)
{
    std::string text;
    for (DWORD number : numbers)
        text += std::to_string(number) + " ";
    return text;
}

std::string Describe(const std::vector<ModelObject>& objects)
{
    std::string text;
    for (size_t i = 0; i < objects.size(); ++i) {
        const ModelObject& object = objects[i];
        const unsigned kind = object.fake->m_kinds;
        text += "\n  o" + std::to_string(i) + ": " +
                (kind == kFakeIterator ? "iterator" : kind == kFakeFilter ? "filter" : kind == kFakeForward ? "forward" : "array") +
                (object.checks ? "" : ", no check") + (object.fake->m_bMoveOnMiss ? ", moving" : "") + " {";
        for (DWORD doc : object.docs)
            text += " " + std::to_string(doc);
        text += " }";
    }
    return text;
}

std::string Describe(const ModelNode& node)
{
    switch (node.op) {
    case FND_OP_NONE:
        return "o" + std::to_string(node.object);
    case FND_OP_TRUE:
        return "TRUE";
    case FND_OP_FALSE:
        return "FALSE";
    case FND_OP_NOT:
        return "NOT(" + Describe(*node.left) + ")";
    default:
        return std::string(node.op == FND_OP_AND ? "AND(" : node.op == FND_OP_OR ? "OR(" : "SUB(") +
               Describe(*node.left) + ", " + Describe(*node.right) + ")";
    }
}

TEST_F(RandomFindTest, AgreesWithTheSetModel)
{
    unsigned seed = std::random_device()();
    if (const char* given = std::getenv("ORV_SEARCH_SEED"))
        seed = static_cast<unsigned>(std::strtoul(given, nullptr, 10));
    std::cout << "ORV_SEARCH_SEED=" << seed << "\n";
    m_random.seed(seed);

    for (int round = 0; round < 300; ++round) {
        std::vector<ModelObject> objects;
        objects.push_back(MakeObject(true));  // object 0: the base, also usable as a leaf
        const int count = 1 + Below(4);
        for (int i = 0; i < count; ++i)
            objects.push_back(MakeObject(false));
        Model model(objects, 0);
        std::unique_ptr<ModelNode> tree = MakeTree(0, static_cast<int>(objects.size()));
        while (model.HasMixedOr(*model.Rewrite(*tree)))
            tree = MakeTree(0, static_cast<int>(objects.size()));

        ModelNode root;
        root.op = FND_OP_AND;
        root.left = model.Rewrite(*tree);
        root.right = std::make_unique<ModelNode>();
        root.right->op = FND_OP_NONE;
        root.right->object = 0;
        std::vector<DWORD> expected;
        for (DWORD doc = 1; doc <= kDocs; ++doc)
            if (model.Takes(root, doc))
                expected.push_back(doc);

        // Once as the base object walks, once with its documents known to
        // the find as well (a base with gaps, read by the probes).
        ClDocIdArr baseDocs;
        for (DWORD doc : objects[0].docs)
            baseDocs.Add(ClDocId(doc, 0));
        for (const bool listed : {false, true}) {
            ClFind find(objects[0].fake->Unknown(), ToQuery(*tree, objects));
            if (listed)
                find.SetBaseDocuments(&baseDocs);
            ClDocIdArr* found = find.Find(nullptr);
            ASSERT_NE(found, nullptr) << Describe(*tree);
            const std::vector<DWORD> actual = Numbers(*found);
            delete found;
            const std::string where = "round " + std::to_string(round) + (listed ? ", base listed: " : ": ");
            ASSERT_EQ(Text(actual), Text(expected)) << where << Describe(*tree) << Describe(objects);
            ASSERT_EQ(find.GetError(), ClFindError::ERR_NONE) << where << Describe(*tree) << Describe(objects);
            ASSERT_EQ(find.GetDocCount(), static_cast<int>(actual.size()));
        }
    }
}

}  // namespace
