// Simplified Chinese names of the webgradients entries, one row per entry in catalog order.
// The row of an entry is its index, so a row may never be inserted, dropped or moved on its own:
// the English name beside each row is there so a reviewer can check the pairing.
// These are names a Chinese reader would give the colour or mood, not word-for-word renderings;
// two of them keep a made-up Latin word inside the Chinese ("Itmeo", "Naga").

#include "catalogs/chinese_names/chinese_names.h"

#include <cassert>
#include <iterator>

namespace hb {

namespace {

constexpr std::string_view webgradientsChineseNames[] = {
    "温暖的火焰",  //   0 Warm Flame
    "夜色渐消",  //   1 Night Fade
    "春日暖意",  //   2 Spring Warmth
    "多汁蜜桃",  //   3 Juicy Peach
    "青春激情",  //   4 Young Passion
    "淑女红唇",  //   5 Lady Lips
    "晴朗的早晨",  //   6 Sunny Morning
    "雨中阿什维尔",  //   7 Rainy Ashville
    "冰封之梦",  //   8 Frozen Dreams
    "冬日涅瓦河",  //   9 Winter Neva
    "灰尘草色",  //  10 Dusty Grass
    "诱人的蔚蓝",  //  11 Tempting Azure
    "倾盆大雨",  //  12 Heavy Rain
    "艾米的清爽",  //  13 Amy Crisp
    "刻薄的水果",  //  14 Mean Fruit
    "丁香色天空",  //  15 Lilac Sky
    "熟透的树莓",  //  16 Ripe Malinka
    "多云的诺克斯维尔",  //  17 Cloudy Knoxville
    "马里布海滩",  //  18 Malibu Beach
    "新生活",  //  19 NewLife
    "真正的日落",  //  20 True Sunset
    "墨菲斯的梦境",  //  21 Morpheus Den
    "稀有之风",  //  22 Rare Wind
    "近月",  //  23 Near Moon
    "野苹果",  //  24 Wild Apple
    "圣彼得堡",  //  25 Saint Petersburg
    "爱丽儿的微笑",  //  26 Arielles Smile
    "李子盘",  //  27 Plum Plate
    "永恒的天空",  //  28 Everlasting Sky
    "快乐的渔夫",  //  29 Happy Fisher
    "祝福",  //  30 Blessing
    "锐眼雄鹰",  //  31 Sharpeye Eagle
    "拉多加湖底",  //  32 Ladoga Bottom
    "柠檬之门",  //  33 Lemon Gate
    "Itmeo品牌",  //  34 Itmeo Branding
    "宙斯的奇迹",  //  35 Zeus Miracle
    "旧帽子",  //  36 Old Hat
    "星光美酒",  //  37 Star Wine
    "深蓝色",  //  38 Deep Blue
    "致命一击",  //  39 Coup De Grace
    "快乐酸",  //  40 Happy Acid
    "绝妙松林",  //  41 Awesome Pine
    "纽约",  //  42 New York
    "害羞的彩虹",  //  43 Shy Rainbow
    "潜鸟羽冠",  //  44 Loon Crest
    "交织的希望",  //  45 Mixed Hopes
    "高飞",  //  46 Fly High
    "浓烈的幸福",  //  47 Strong Bliss
    "新鲜牛奶",  //  48 Fresh Milk
    "又下雪了",  //  49 Snow Again
    "二月墨水",  //  50 February Ink
    "温和的钢",  //  51 Kind Steel
    "柔软的草",  //  52 Soft Grass
    "早熟",  //  53 Grown Early
    "锐利的蓝调",  //  54 Sharp Blues
    "阴凉的水",  //  55 Shady Water
    "污浊之美",  //  56 Dirty Beauty
    "巨鲸",  //  57 Great Whale
    "少年笔记本",  //  58 Teen Notebook
    "礼貌的传言",  //  59 Polite Rumors
    "甜蜜时光",  //  60 Sweet Period
    "宽广矩阵",  //  61 Wide Matrix
    "温柔珍惜",  //  62 Soft Cherish
    "红色救赎",  //  63 Red Salvation
    "燃烧的春天",  //  64 Burning Spring
    "夜间派对",  //  65 Night Party
    "天空滑翔机",  //  66 Sky Glider
    "天堂蜜桃",  //  67 Heaven Peach
    "紫色分隔",  //  68 Purple Division
    "水花飞溅",  //  69 Aqua Splash
    "云层之上",  //  70 Above Clouds
    "尖刺的Naga",  //  71 Spiky Naga
    "爱之吻",  //  72 Love Kiss
    "锋利的玻璃",  //  73 Sharp Glass
    "洁净的镜子",  //  74 Clean Mirror
    "高级黑",  //  75 Premium Dark
    "寒冷的傍晚",  //  76 Cold Evening
    "科奇蒂湖",  //  77 Cochiti Lake
    "夏日游戏",  //  78 Summer Games
    "热情之床",  //  79 Passionate Bed
    "山岩",  //  80 Mountain Rock
    "沙漠驼峰",  //  81 Desert Hump
    "丛林之日",  //  82 Jungle Day
    "凤凰起飞",  //  83 Phoenix Start
    "十月的寂静",  //  84 October Silence
    "遥远的河流",  //  85 Faraway River
    "炼金术士实验室",  //  86 Alchemist Lab
    "骄阳之上",  //  87 Over Sun
    "高级白",  //  88 Premium White
    "火星派对",  //  89 Mars Party
    "永恒的坚贞",  //  90 Eternal Constance
    "日式腮红",  //  91 Japan Blush
    "微笑的雨",  //  92 Smiling Rain
    "多云的苹果",  //  93 Cloudy Apple
    "大芒果",  //  94 Big Mango
    "健康水",  //  95 Healthy Water
    "爱啊爱",  //  96 Amour Amour
    "危险的混凝土",  //  97 Risky Concrete
    "坚固的木棍",  //  98 Strong Stick
    "凶狠的姿态",  //  99 Vicious Stance
    "帕洛阿尔托",  // 100 Palo Alto
    "快乐回忆",  // 101 Happy Memories
    "午夜花开",  // 102 Midnight Bloom
    "水晶般",  // 103 Crystalline
    "浣熊之背",  // 104 Raccoon Back
    "派对狂欢",  // 105 Party Bliss
    "自信的云",  // 106 Confident Cloud
    "鸡尾酒",  // 107 Le Cocktail
    "河流之城",  // 108 River City
    "冰冻浆果",  // 109 Frozen Berry
    "优雅",  // 110 Elegance
    "童心呵护",  // 111 Child Care
    "飞翔的柠檬",  // 112 Flying Lemon
    "新复古浪潮",  // 113 New Retrowave
    "隐秘的美洲豹",  // 114 Hidden Jaguar
    "天空之上",  // 115 Above The Sky
    "内加",  // 116 Nega
    "浓稠之水",  // 117 Dense Water
    "化学水色",  // 118 Chemic Aqua
    "海岸",  // 119 Seashore
    "大理石墙",  // 120 Marble Wall
    "欢快的焦糖",  // 121 Cheerful Caramel
    "夜空",  // 122 Night Sky
    "魔法湖",  // 123 Magic Lake
    "嫩草",  // 124 Young Grass
    "多彩蜜桃",  // 125 Colorful Peach
    "温柔呵护",  // 126 Gentle Care
    "李子浴",  // 127 Plum Bath
    "快乐独角兽",  // 128 Happy Unicorn
    "全金属",  // 129 Full Metal
    "非洲原野",  // 130 African Field
    "坚石",  // 131 Solid Stone
    "橙汁",  // 132 Orange Juice
    "玻璃水",  // 133 Glass Water
    "光滑的碳",  // 134 Slick Carbon
    "北方奇迹",  // 135 North Miracle
    "水果拼盘",  // 136 Fruit Blend
    "千年松",  // 137 Millennium Pine
    "高空飞行",  // 138 High Flight
    "鼹鼠洞",  // 139 Mole Hall
    "伯爵灰",  // 140 Earl Gray
    "空间转移",  // 141 Space Shift
    "林间霜华",  // 142 Forest Inei
    "皇家花园",  // 143 Royal Garden
    "华贵金属",  // 144 Rich Metal
    "多汁蛋糕",  // 145 Juicy Cake
    "聪慧靛蓝",  // 146 Smart Indigo
    "沙暴来袭",  // 147 Sand Strike
    "北欧之美",  // 148 Norse Beauty
    "水之指引",  // 149 Aqua Guidance
    "阳光蔬菜",  // 150 Sun Veggie
    "海洋之主",  // 151 Sea Lord
    "黑海",  // 152 Black Sea
    "青草洗发水",  // 153 Grass Shampoo
    "着陆的飞机",  // 154 Landing Aircraft
    "女巫之舞",  // 155 Witch Dance
    "不眠之夜",  // 156 Sleepless Night
    "天使呵护",  // 157 Angel Care
    "水晶河",  // 158 Crystal River
    "柔和口红",  // 159 Soft Lipstick
    "盐山",  // 160 Salt Mountain
    "完美白色",  // 161 Perfect White
    "清新绿洲",  // 162 Fresh Oasis
    "严肃的十一月",  // 163 Strict November
    "清晨沙拉",  // 164 Morning Salad
    "深度舒缓",  // 165 Deep Relief
    "海浪冲击",  // 166 Sea Strike
    "午夜来电",  // 167 Night Call
    "至高天空",  // 168 Supreme Sky
    "浅蓝色",  // 169 Light Blue
    "思绪蔓延",  // 170 Mind Crawl
    "百合草甸",  // 171 Lily Meadow
    "甜蜜棒棒糖",  // 172 Sugar Lollipop
    "甜点",  // 173 Sweet Dessert
    "魔法光线",  // 174 Magic Ray
    "青少年派对",  // 175 Teen Party
    "冰封的热",  // 176 Frozen Heat
    "加加林的视野",  // 177 Gagarin View
    "传说中的日落",  // 178 Fabled Sunset
    "完美蓝色",  // 179 Perfect Blue
};

static_assert(std::size(webgradientsChineseNames) == Gradients::count,
              "one Chinese name per webgradients entry, in catalog order");

}  // namespace

std::string_view chineseName(Gradients gradient)
{
    assert(gradient.index() < Gradients::count && "a Gradients value always holds one of its cases");
    return webgradientsChineseNames[gradient.index()];
}

}  // namespace hb
