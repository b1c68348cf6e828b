// Writes the text corpus, a generated English verse epic with an introduction and notes, as bzip2.
// Usage: korvex_make_corpus OUT.bz2 [OUT.txt]   (committed as benchmark/data/corpus.txt.bz2)
//        korvex_make_corpus --search COUNT      (the stream sizes of variants 0 to COUNT - 1)
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "tools/bzip2_output.h"

namespace {

// The form of the text: exact size and line count, CR LF after every line.
const uint32_t kTextBytes = 1180348;
// CR LF follows every line, so each line costs two bytes beyond its text. write checks this count
// by counting '\n' characters. plan subtracts the front matter, the notes and three heading lines
// per book from it, and whatever is left becomes verse lines.
const uint32_t kTextLines = 25663;
// Each book takes three fixed slots (empty, "BOOK n", empty) plus a share of the verse. plan
// refuses to go on unless at least 100 verse lines per book remain, which is 2400 lines in all.
const int kBooks = 24;
// Each introduction paragraph holds 3 to 8 prose sentences wrapped at 72 columns, followed by one
// empty line.
const int kIntroParagraphs = 60;
// The number of notes per book is kNotesPerBook / 2 + below(kNotesPerBook), which gives 6 to 17
// notes for a value of 12.
const int kNotesPerBook = 12;
// Candidate verse lines longer than this get a penalty of 1000 in write's distance, and drawing
// goes on until the best candidate fits. The last, fitted line is bounded only by write's 20 to 80
// byte check.
const size_t kVerseWidth = 76;
// Two streams come from this value. Writer draws words from kSeed + variant. The `order` stream is
// seeded with kSeed XORed with a constant, and it shuffles every ranked list and makes the names.
// As a result, ranks and names are the same in every variant, and only the drawn sequence differs.
const uint64_t kSeed = 0x6b6f72766578ull;
// The words are drawn from kSeed + kVariant over a vocabulary ranked from
// kSeed; kVariant is the first from 0 up whose block-size-1 stream has
// kStreamBytes (see --search).
const uint32_t kStreamBytes = 378802;
// main writes only this variant and fails unless its packed size equals kStreamBytes exactly.
const uint32_t kVariant = 14;
// Knobs that set how varied, and so how compressible, the text is.
const uint32_t kCompoundVerbPercent = 6;
// In modifier a draw of 0 to 99 is made: 0 to 5 give a noun-verb compound, 6 to 11 give an
// adjective-noun compound, and the rest give a plain adjective.
const uint32_t kCompoundNounPercent = 6;
// Pool weights rank k as 1000000 / (k + 380). Rank 0 weighs 2631 and rank 380 weighs 1315, so a
// larger offset flattens the law, spreads the draws over more words and makes the text pack less
// tightly.
const uint32_t kRankOffset = 380;
// makeNames generates kNames + kPlaces distinct names. The first kNames become people and the rest
// become places.
const size_t kNames = 2000;
// With offset 1500, name weights run from 666 at rank 0 down to 285 at rank 1999, so names are
// drawn almost evenly.
const uint32_t kNameRankOffset = 1500;
const size_t kPlaces = 300;
// With offset 20, place weights fall from 50000 at rank 0 to 3134 at rank 299, so a handful of
// places recur often.
const uint32_t kPlaceRankOffset = 20;
// This is the share of adverb() calls that build "-ly" words from adjectives instead of taking one
// from kAdverbs.
const uint32_t kDerivedAdverbPercent = 35;

// Our own vocabulary. Nouns are "word" or "word:plural" where the plural is
// irregular; verbs are "base", "base:past" or "base:past:participle" where
// those are irregular, with a trailing "+" where the final consonant doubles.
const char* const kNouns =
    "man:men woman:women child:children ship sea wave shore god goddess king queen prince "
    "spear shield sword helmet bow arrow horse chariot wall gate tower city house hall hearth "
    "fire smoke wine cup bread meat ox:oxen sheep:sheep goat bull cow herd flock field plain "
    "hill mountain valley river stream spring wood forest tree oak pine olive vine leaf:leaves "
    "flower stone rock cave island harbour oar sail mast keel rope anchor wind storm cloud rain "
    "snow thunder lightning sky star sun moon night day morning evening dawn hour year season "
    "war battle fight host army camp tent fleet captain leader warrior soldier herald priest "
    "seer singer bard stranger guest friend enemy foe father mother son daughter brother sister "
    "wife:wives husband nurse servant slave master lord lady elder youth maiden boy girl "
    "heart mind soul spirit breath life:lives death fate doom glory honour shame grief sorrow "
    "joy fear anger wrath pity hope desire love counsel word speech voice song tale story "
    "prayer oath gift prize treasure gold silver bronze iron copper robe cloak tunic garment "
    "sandal bed chamber door threshold table chair throne altar temple shrine offering "
    "sacrifice blood bone flesh body limb arm hand finger foot:feet knee head face eye cheek "
    "brow hair beard mouth lip tongue tooth:teeth ear neck shoulder chest breast back side "
    "belly thigh dust earth ground land country home road path track journey voyage ford "
    "bridge well lion wolf:wolves boar deer:deer hound dog eagle hawk dove swan crow serpent "
    "fish:fish dolphin bee fly:flies meadow garden orchard grove reed rush sand salt foam tide "
    "depth current bay cape headland cliff crag peak ridge slope pasture stall stable yoke "
    "wheel axle rein whip torch lamp light shadow darkness gloom mist dew frost heat summer "
    "winter autumn strength might power force skill craft art work labour task toil care "
    "trouble pain wound tear cry shout clamour noise silence sleep dream vision sign omen "
    "portent wonder law custom right wrong justice judgement ruler council assembly people "
    "folk crowd market street palace court courtyard porch pillar roof beam floor step stair "
    "gateway kinsman:kinsmen ancestor race line name fame tomb grave mound pyre ash ghost "
    "heaven underworld lake marsh bank edge end beginning middle half:halves part share "
    "portion lot bowl jar basket loom thread web needle axe hammer anvil forge smith potter "
    "shepherd herdsman:herdsmen ploughman:ploughmen fisherman:fishermen hunter sailor pilot "
    "rower steersman:steersmen watchman:watchmen guard gatekeeper goblet cauldron tripod "
    "kettle spit hide fleece wool linen flax barley wheat grain corn honey milk cheese oil "
    "salve herb root branch bough trunk bark thorn bramble briar ivy laurel myrtle poplar "
    "willow elm cypress cedar plane fig pomegranate apple pear grape cluster harvest vintage "
    "threshing-floor furrow plough sickle spade mattock hoe fence hedge ditch rampart "
    "trench palisade bulwark battlement parapet fortress citadel stronghold bastion outpost "
    "ambush raid siege skirmish onset charge rout flight pursuit retreat truce treaty pact "
    "bargain ransom tribute plunder spoil booty trophy banner standard trumpet horn drum "
    "lyre harp flute pipe dance feast banquet festival wedding funeral dirge hymn chant "
    "riddle proverb saying maxim lesson teacher pupil scholar scribe tablet scroll letter "
    "message messenger envoy ambassador spy traitor exile wanderer beggar outcast orphan "
    "widow heir bride bridegroom suitor rival champion victor captive prisoner hostage "
    "neighbour comrade companion ally kinswoman:kinswomen cousin uncle aunt grandfather "
    "grandmother infant babe cradle nursery toy ball game contest race wrestling boxing "
    "discus javelin quiver bowstring sling pebble boulder cairn pillar-stone landmark "
    "boundary frontier border province realm kingdom empire colony settlement village hamlet "
    "farm homestead cottage hut hovel mansion manor dwelling abode lodging shelter refuge "
    "sanctuary haven anchorage beach strand dune reef shoal rapids waterfall torrent brook "
    "rivulet fountain pool pond spring-head source mouth:mouths delta estuary gulf strait "
    "channel passage pass gorge ravine canyon glen dell hollow barrow tumulus "
    "ankle wrist elbow heel palm fist knuckle skull forehead temple-bone jaw chin throat "
    "spine rib hip loin marrow sinew vein heartbeat pulse sweat brine spray surf breaker "
    "billow swell ripple eddy whirlpool maelstrom squall gale tempest hurricane breeze gust "
    "zephyr drizzle shower downpour flood deluge drought famine plague pestilence fever "
    "sickness malady remedy cure physician healer midwife soothsayer augur oracle prophet "
    "prophecy riddle-maker sorceress witch charm spell potion drug poison venom sting "
    "antler tusk horn-tip mane tail hoof:hooves paw claw talon beak feather wing plume crest "
    "fin scale shell pearl coral amber ivory ebony marble granite flint slate clay mud mire "
    "bog fen moor heath upland lowland tableland plateau steppe desert wilderness waste "
    "thicket copse coppice glade clearing vineyard olive-grove cornfield wheatfield "
    "haystack granary storehouse treasury armoury workshop smithy kiln oven hearthstone "
    "chimney rafter lintel doorpost bolt bar lock key latch hinge panel shutter window "
    "curtain tapestry carpet rug couch cushion pillow blanket coverlet quilt mantle shawl "
    "veil girdle belt buckle brooch pin clasp necklace bracelet anklet ring earring crown "
    "diadem sceptre staff rod wand club mace cudgel lance pike dagger knife blade hilt "
    "scabbard sheath baldric breastplate corselet greave gauntlet visor plume-holder "
    "chariot-rail wagon cart sledge litter raft boat skiff galley barge hull prow stern "
    "rudder tiller deck hold bench thwart oarlock cable hawser sailcloth canvas cordage "
    "net hook line-weight bait lure trap snare pitfall cage pen fold sheepfold byre sty "
    "kennel hive honeycomb wax candle wick taper lantern beacon signal-fire watchtower "
    "lookout sentry picket patrol vanguard rearguard wing-guard flank centre column rank "
    "file phalanx squadron troop band company crew gang throng multitude mob rabble "
    "nobility commoner peasant farmer vintner miller baker weaver dyer tanner cobbler "
    "carpenter mason builder shipwright goldsmith silversmith merchant trader pedlar "
    "innkeeper host:hosts hostess cupbearer steward housekeeper doorkeeper porter runner "
    "courier rider horseman:horsemen charioteer archer slinger spearman:spearmen "
    "swordsman:swordsmen "
    "bowman:bowmen oarsman:oarsmen helmsman:helmsmen boatswain mariner seafarer voyager "
    "traveller pilgrim guide scout tracker forester woodcutter charcoal-burner miner "
    "quarryman:quarrymen labourer drudge thrall bondman:bondmen freeman:freemen citizen "
    "magistrate governor chieftain overlord warlord tyrant despot usurper regent counsellor "
    "minister treasurer judge-seat verdict sentence penalty punishment reward wage fee "
    "debt loan pledge surety witness testimony accusation charge defence plea appeal "
    "mercy clemency pardon forgiveness vengeance revenge retribution feud quarrel strife "
    "discord dispute argument debate reason cause purpose aim goal intent design scheme "
    "plot conspiracy treason rebellion revolt uprising mutiny riot tumult uproar turmoil "
    "confusion panic terror horror dismay despair anguish agony torment misery woe "
    "affliction hardship adversity misfortune mischance calamity disaster catastrophe "
    "ruin wreck wreckage debris rubble ember cinder spark flame blaze bonfire furnace";

// The list is split on spaces, and unique() then removes only identical entries, so an entry
// listed twice is ranked once. The "+" doubling mark only changes the regular forms built from the
// stem, for example "plan+" gives "planned" and "planning".
const char* const kVerbs =
    "take:took:taken give:gave:given come:came:come go:went:gone see:saw:seen hear:heard "
    "speak:spoke:spoken tell:told know:knew:known find:found bring:brought hold:held "
    "stand:stood sit:sat lie:lay:lain rise:rose:risen fall:fell:fallen run:ran:run "
    "fly:flew:flown throw:threw:thrown strike:struck break:broke:broken drive:drove:driven "
    "ride:rode:ridden lead:led leave:left meet:met send:sent build:built make:made "
    "fight:fought win:won lose:lost seek:sought keep:kept sleep:slept weep:wept sweep:swept "
    "feel:felt dwell:dwelt drink:drank:drunk eat:ate:eaten sing:sang:sung swim:swam:swum "
    "begin:began:begun shine:shone bear:bore:borne tear:tore:torn wear:wore:worn "
    "swear:swore:sworn forget:forgot:forgotten choose:chose:chosen wake:woke:woken bind:bound "
    "wind:wound cast:cast set:set shut:shut spread:spread burst:burst thrust:thrust hurl "
    "pierce slay:slew:slain call answer ask pray beg+ bless curse praise honour mourn grieve "
    "rejoice wonder marvel gaze watch look turn return wander sail row steer land reach climb "
    "descend enter pass cross follow pursue flee:fled escape hide:hid:hidden seize grasp "
    "clasp lift raise lower pour fill empty open close guard defend attack rush hurry hasten "
    "linger wait rest dine feast bathe anoint clothe arm gird tame plough sow reap gather heap "
    "pile burn kindle quench tremble shudder groan sigh cry shout laugh smile frown rage roar "
    "howl wail whisper murmur ponder consider plan+ devise contrive deceive trust obey refuse "
    "accept receive offer yield grant promise vow threaten warn urge command order bid:bade "
    "gleam glitter flash blaze glow darken shake:shook:shaken stir+ rouse move drag+ "
    "draw:drew:drawn pull push press crush shatter split:split cleave:clove:cloven wound heal "
    "save spare kill destroy ravage sack plunder waste ruin restore stay remain endure suffer "
    "toil labour serve rule reign judge welcome greet embrace kiss love hate envy pity fear "
    "dread dare hope wish long belong seem appear vanish fade perish die live breathe "
    "grow:grew:grown ripen wither bloom flow roll surge swell sink:sank:sunk drown float "
    "drift glide crawl creep:crept leap:leapt spring:sprang:sprung dance play weave:wove:woven "
    "spin:spun shape carve mould forge hammer polish paint count measure weigh divide share "
    "carry lay:laid place wrap+ fasten loose tie untie bury mark remember recall learn "
    "teach:taught "
    "hunt trap+ snare chase gallop stumble wrestle struggle strive:strove:striven conquer "
    "vanquish subdue rescue deliver ransom betray forsake:forsook:forsaken abandon desert "
    "wed+ marry woo court honour feed:fed nurse rear foster shelter cherish tend mend sew "
    "reckon foretell:foretold prophesy ordain decree forbid:forbade:forbidden allow permit+ "
    "question doubt believe hearken listen heed mock scorn taunt rebuke chide scold "
    "comfort console soothe calm quiet silence sound echo ring:rang:rung toll blow:blew:blown "
    "rattle clash clang thud crash topple tumble totter sway bend:bent bow kneel:knelt crouch "
    "lurk skulk prowl stalk watch wade ford swim:swam:swum dive plunge soar hover perch "
    "nest hatch sting:stung bite:bit:bitten gnaw devour swallow choke bleed:bled sweat "
    "abide:abode accompany accuse acknowledge acquire admire admit+ adorn advance advise "
    "afflict alight amaze appease approach arise:arose:arisen arrange assail assemble "
    "assure astonish avenge avoid await awaken banish bathe batter beckon befall:befell:befallen "
    "beget:begot:begotten behold:beheld bemoan bereave beseech:besought besiege bestow "
    "bewail bewitch blind blunt boast bolt brandish brave bridle brood bruise bustle "
    "capture caress chant chastise cheer chill circle cling:clung clothe cluster coax "
    "collect comfort compel+ complain conceal confess confound conjure console consume "
    "cower cradle crave crown cure dazzle deck deem defy delay delight demand deny depart "
    "deplore deprive deride despise destine detain devote dig:dug disdain dismay dismount "
    "dispatch dispel+ display disturb dread drench dwindle earn ease elude embark encamp "
    "enchant encircle encourage endow engulf enrage ensnare entreat entrust envelop escort "
    "exalt exchange exclaim excuse exult falter fashion fathom favour fetch fling:flung "
    "flourish flutter foam fold forbear:forbore:forborne forgive:forgave:forgiven fortify "
    "fret+ frighten furnish garland gasp glance glare gloat glorify gnash govern grapple "
    "graze grind:ground grip+ groan grope grudge hack hail halt harness harry haunt "
    "heave hew hinder hoist hurtle hush illumine implore imprison incline inflame inflict "
    "inform inherit inquire inspire instruct intend invoke journey kindle labour lament "
    "lance lash lavish liberate loathe lodge lull lure madden maim meditate menace mingle "
    "moan muster mutter neigh nourish oppose oppress outrun:outran:outrun "
    "overcome:overcame:overcome "
    "overtake:overtook:overtaken overthrow:overthrew:overthrown overwhelm pacify pant "
    "pardon parley perceive persuade pillage pine pledge pluck plunge possess prevail "
    "proclaim profane prolong prosper protect provoke punish purify quail quake quarrel "
    "quiver rally ransack rattle ravish rebuke recount redeem refresh regain reject "
    "relent relieve renounce repay:repaid repel+ repent reproach repulse resent resolve "
    "resound revere revile reward rob+ rout rue sadden salute scatter scorch scour "
    "screen sear shelter shield shriek shrink:shrank:shrunk shun+ sicken slacken slaughter "
    "slumber smite:smote:smitten smother sob+ solace sorrow spurn squander stagger stain "
    "startle starve steal:stole:stolen stoop strain strangle strew:strewed:strewn stride:strode "
    "strip+ subdue succour summon supplicate surmount surrender surround sustain swarm "
    "tarry taste tempt terrify thrive thrill throb+ thwart torment trample tread:trod:trodden "
    "tremble triumph trouble trudge unbind:unbound unveil uphold:upheld upbraid vex "
    "venture wail wane ward warrant wave waver weaken wheel whirl wield withstand:withstood "
    "wrench wrest wring:wrung writhe yearn";

// Hyphenated adjectives and those ending in "ed", "ing" or "ly" are never turned into adverbs. In
// comparison they take "more" unless they are short and plain.
const char* const kAdjectives =
    "swift strong brave bold wise noble proud fierce wild gentle kind cruel grim stern "
    "dark bright shining gleaming glittering golden silver bronze iron white black red "
    "grey green blue purple crimson dark-prowed hollow deep wide broad long high tall lofty "
    "steep rugged rocky sandy stony grassy wooded shady sunny windy stormy calm still quiet "
    "loud shrill sweet bitter cold warm hot dry wet heavy light great small little old young "
    "ancient aged youthful beautiful fair lovely comely ugly terrible dreadful fearful awful "
    "mighty powerful weak feeble weary tired hungry thirsty sad glad joyful sorrowful mournful "
    "grievous woeful wretched happy blessed holy sacred divine immortal mortal deathless "
    "godlike heavenly earthly rich poor wealthy generous greedy cunning crafty clever foolish "
    "prudent faithful loyal true false treacherous hateful hostile friendly dear beloved "
    "wide-ruling far-seeing far-shooting swift-footed bronze-clad well-greaved long-haired "
    "white-armed grey-eyed loud-roaring wine-dark many-voiced well-built well-made "
    "fine-wrought high-roofed broad-backed curved sharp keen pointed heavy-headed ashen smooth "
    "rough bare naked clothed armed unarmed lonely alone silent shameless fearless restless "
    "countless endless boundless hard soft tender firm steady sure fast slow ready eager "
    "angry wrathful furious gracious courteous honoured famous glorious shameful mean "
    "broken shattered fallen slain living dead dying wounded bloody fiery smoky misty "
    "dewy starry rosy-fingered early late last first whole full empty open closed "
    "secret hidden strange foreign native distant near fertile barren fruitful "
    "well-watered horse-taming man-slaying spear-famed cloud-gathering earth-shaking "
    "sea-girt lovely-haired deep-bosomed well-benched swift-sailing black-hulled "
    "narrow shallow thick thin slender stout sturdy lean gaunt pale ruddy tawny dusky "
    "sable snowy frosty icy chill bleak dreary gloomy murky shadowy sombre solemn grave "
    "merry cheerful jolly lively nimble agile deft skilful able worthy unworthy base vile "
    "wicked evil good righteous just unjust lawless godless pious reverent humble meek "
    "haughty arrogant insolent reckless rash hasty careless heedless thoughtless mindful "
    "watchful wakeful sleepless drowsy sleepy idle busy toilsome painful woundless harmless "
    "deadly fatal baneful wholesome healthy sickly ailing lame blind deaf dumb mute "
    "fragrant sweet-smelling savoury tasty rotten sour salty briny foaming surging roaring "
    "rushing flowing winding twisting crooked straight level uneven jagged hoary grizzled "
    "bearded beardless bald shaggy woolly fleecy horned hoofed winged feathered scaly "
    "many-coloured spotted dappled striped bright-eyed keen-eyed sharp-eyed "
    "abundant accursed admirable amber ardent ashamed audacious august austere baleful "
    "barbarous bashful beauteous benign blameless blissful bloodthirsty blustering "
    "boastful bountiful brazen brilliant brittle brutal burly callous candid capable "
    "careful cautious celestial chaste cherished childless chivalrous clamorous cloudy "
    "coarse comely compassionate constant content costly covetous cowardly craven crested "
    "crooked-minded curious dainty daring dauntless dazzling deceitful defiant deft "
    "delicate desolate desperate devout diligent dire discreet dismal distressed docile "
    "doleful doughty dreamy dutiful earnest elegant eloquent enormous envious eternal "
    "exultant faint famished fateful fatherless feeble-minded festive fickle fiery-hearted "
    "flaming fleet fleeting flourishing fond forlorn formidable fortunate foul fragile "
    "frail frantic fretful frightful frugal fuming gallant garrulous gaudy ghastly giddy "
    "gigantic gleeful glistening gnarled gory graceful grateful greedy-eyed grisly "
    "gruesome guileful guileless guilty hallowed hapless hardy harsh heartless heedful "
    "helpless heroic hideous homeless honest hopeful hopeless horrible hospitable huge "
    "illustrious impatient impetuous impious implacable indignant infamous innocent "
    "insatiable intrepid invincible jealous jubilant keen-witted kingly knavish "
    "languid lavish lawful lordly luckless lustrous majestic malicious manly marvellous "
    "matchless meagre measureless menacing merciful merciless miserable modest monstrous "
    "motherless mute-tongued mysterious nameless needy nimble-footed obstinate ominous "
    "opulent outrageous peerless perilous perverse piteous pitiless placid plaintive "
    "pleasant plentiful precious princely profound prosperous radiant rancorous "
    "ravenous rebellious reckless-hearted regal relentless remorseless renowned resolute "
    "resplendent ruthless sagacious sage savage scornful serene shameful-hearted sinful "
    "sleek slothful sluggish sombre-hearted sorrowing sovereign spacious spiteful "
    "splendid spotless stalwart stately steadfast stealthy stubborn sublime sullen "
    "sumptuous surly suspicious tearful tempestuous thankless thoughtful timid tireless "
    "tranquil treacherous-hearted tremendous trusty tumultuous unconquered undaunted "
    "ungrateful unhappy unholy unkind unlucky unruly unseen untamed unwearied unwilling "
    "upright valiant vengeful venerable vigilant vigorous virtuous wakeful-eyed wanton "
    "warlike wary wayward wilful windswept winsome woeful-hearted wondrous wrathful-eyed "
    "youthful-hearted zealous";

// This list is ranked with offset 5, so its first few shuffled ranks take a large share of the
// draws.
const char* const kAdverbs =
    "swiftly quickly slowly gently softly fiercely boldly bravely wisely grimly sadly gladly "
    "loudly quietly silently sorely deeply greatly mightily often seldom never ever always "
    "again soon straightway forthwith afterwards then there thither hither yonder far near "
    "homeward seaward upward downward together apart alone wholly truly surely verily "
    "bitterly sweetly heavily lightly hardly barely eagerly steadily lately once twice "
    "forward backward aside aloud aloft abroad ashore indeed perhaps haply meanwhile "
    "nevertheless likewise besides hence thence whence";

// "out+of" becomes the two-word phrase "out of" through phrases().
const char* const kPrepositions =
    "in on upon beside by over under beneath above across through along among between "
    "before behind after toward against from into out+of around about beyond within "
    "without near past throughout amid below down up with";

// This list skips unique(), so the repeated "the" and "a" hold several ranks and are drawn more
// often. nounPhrase decides singular or plural from the determiner drawn here.
const char* const kDeterminers =
    "the the the the a a his her their that this each every no some many all+the his+own "
    "our your my its one such";

// Each phrase is followed in predicate by a verb's base form, for example "sought to" + "seize".
const char* const kModals =
    "would could might should would+not could+not did+not dared+not must might+not "
    "began+to sought+to longed+to was+fain+to made+haste+to ceased+to";

// These are used in clause and proseSentence to open a subordinate clause, followed by a subject
// and a predicate.
const char* const kSubordinators =
    "when while since though until because as if lest before after whenever where "
    "so+that even+as until+at+last for";

// makeName takes one or two onset-vowel pairs, then one more onset and an ending.
const char* const kOnsets = "b c d g k l m n p ph r s t th ch x z pr tr dr kl gl st str h";
const char* const kVowels = "a e i o u ai ei ou eu ia io y";
const char* const kEndings =
    "eus on os as es ion ides ander ippos aon enor ytes ias ope ia ene ikos ra is eia ax";

// Deterministic pseudo-random numbers: a 64-bit linear congruential step,
// high bits taken.
class Random {
  public:
    // The same seed always yields the same sequence, which the whole output depends on.
    explicit Random(uint64_t seed) : state(seed) {}
    uint32_t next() {
        // The 64-bit state wraps modulo 2^64 through unsigned overflow.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The high 32 bits are returned because the low bits of a power-of-two-modulus LCG have
        // short periods.
        return static_cast<uint32_t>(state >> 32);
    }
    // This scales a 32-bit draw into [0, n) with a multiply and shift instead of a modulo. For
    // example, with n = 4 a draw of 0xC0000000 gives 3. n must fit in 32 bits for the product to
    // stay within 64 bits.
    uint32_t below(size_t n) { return static_cast<uint32_t>((uint64_t(next()) * n) >> 32); }
    // A percent of 0 never succeeds and 100 always does. Each call uses exactly one draw either
    // way.
    bool chance(uint32_t percent) { return below(100) < percent; }

  private:
    uint64_t state;
};

// This splits on single spaces only. Appending a space flushes the last word, and runs of spaces
// produce no empty entries.
std::vector<std::string> words(const std::string& list) {
    std::vector<std::string> out;
    std::string word;
    // The adjacent string literals of the lists join with their trailing spaces, so words from
    // different source lines still stay separated.
    for (char c : list + " ") {
        if (c != ' ') {
            word += c;
        } else if (!word.empty()) {
            out.push_back(word);
            word.clear();
        }
    }
    return out;
}

// Phrases of the lists join their words with "+", kept apart from the verbs'
// doubling mark.
std::vector<std::string> phrases(const char* list) {
    // The "+" is replaced only after the split, so a multi-word phrase stays one entry.
    std::vector<std::string> out = words(list);
    for (std::string& p : out)
        for (char& c : p)
            if (c == '+') c = ' ';
    return out;
}

// Only lowercase a, e, i, o and u count as vowels; "y" and capitals do not.
bool isVowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

// A tail longer than s yields false instead of a negative offset.
bool endsWith(const std::string& s, const char* tail) {
    std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// Picks indices below a size by a Zipf-like law over integer weights: index k
// weighs 1,000,000 / (k + offset).
class Pool {
  public:
    // This exists so that Ranked, and through it Writer's members, can be default-constructed
    // before being assigned. Calling pick on it is not meaningful, since there is nothing to pick.
    Pool() {}
    // offset must be at least 1, or rank 0 divides by zero. Weights use integer division, for
    // example 1000000 / 380 = 2631 for rank 0 at kRankOffset. cumulative[k] holds the sum of
    // weights 0..k, so its last entry is the total.
    Pool(size_t size, uint32_t offset) {
        uint64_t sum = 0;
        for (size_t k = 0; k < size; ++k) {
            sum += 1000000 / (k + offset);
            cumulative.push_back(sum);
        }
    }
    size_t pick(Random& random) const {
        // This maps a 32-bit draw into [0, total) with the same multiply-and-shift as
        // Random::below.
        uint64_t x = (uint64_t(random.next()) * cumulative.back()) >> 32;
        size_t lo = 0, hi = cumulative.size() - 1;
        // This is a binary search for the first index whose running sum exceeds x. With weights 3
        // and 2 the sums are 3 and 5, so x of 0 to 2 picks index 0 and x of 3 or 4 picks index 1.
        while (lo < hi) {
            size_t mid = (lo + hi) / 2;
            if (cumulative[mid] > x)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    }

  private:
    std::vector<uint64_t> cumulative;
};

// A word list with its Zipf law; the list is shuffled so that the ranks do
// not follow the order in which the words were written.
template <typename T>
class Ranked {
  public:
    // This default lets Writer declare the members before its constructor assigns them.
    Ranked() {}
    Ranked(std::vector<T> items, uint32_t offset, Random& order)
        : items(std::move(items)), pool(this->items.size(), offset) {
        // This is a Fisher–Yates shuffle driven by `order`. Rank 0 of the pool lands on whichever
        // word the shuffle puts first, so the ranking depends only on the order stream and the
        // list contents.
        for (size_t k = this->items.size(); k > 1; --k)
            std::swap(this->items[k - 1], this->items[order.below(k)]);
    }
    // The returned reference points into items and stays valid until the Ranked object is
    // reassigned.
    const T& pick(Random& random) const { return items[pool.pick(random)]; }
    const std::vector<T>& all() const { return items; }

  private:
    std::vector<T> items;
    Pool pool;
};

// The singular and plural forms of a noun, filled by pluralize.
struct Noun {
    std::string one, many;
};

// Every inflected form of a verb, filled by inflect, so that clauses can pick one without
// recomputing it.
struct Verb {
    std::string base, past, participle, ing, third;
};

// Takes the entry by value because the "+" is stripped from a local copy. Examples: "carry" gives
// "carried", "carrying" and "carries". "plan+" gives "planned" and "planning". "lie:lay:lain"
// gives "lying". "see" gives "seeing", because "ee" keeps its e.
Verb inflect(std::string entry) {
    Verb v;
    bool doubled = !entry.empty() && entry.back() == '+';
    if (doubled) entry.pop_back();
    std::vector<std::string> forms;
    size_t start = 0;
    for (;;) {
        // When no colon remains, find returns npos, and substr clamps the huge length to the end
        // of the string. The last form is therefore pushed before the loop breaks.
        size_t colon = entry.find(':', start);
        forms.push_back(entry.substr(start, colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    const std::string& base = forms[0];
    v.base = base;
    // The base must be non-empty, which holds for entries produced by words().
    char last = base.back();
    // The y counts as following a consonant only when the letter before it is not a vowel, so
    // "pray" keeps "prayed" but "carry" becomes "carried".
    bool consonantY = last == 'y' && base.size() > 1 && !isVowel(base[base.size() - 2]);
    std::string stem = doubled ? base + last : base;
    // Irregular past forms given after the first colon take precedence over every rule below.
    if (forms.size() > 1)
        v.past = forms[1];
    else if (last == 'e')
        v.past = base + "d";
    else if (consonantY)
        v.past = base.substr(0, base.size() - 1) + "ied";
    else
        v.past = stem + "ed";
    // When no participle is listed, the participle equals the past form, for example
    // "bring:brought" uses "brought" for both.
    v.participle = forms.size() > 2 ? forms[2] : v.past;
    // The "ie" rule comes first, so "die" gives "dying" and not "diing".
    if (endsWith(base, "ie"))
        v.ing = base.substr(0, base.size() - 2) + "ying";
    else if (last == 'e' && !endsWith(base, "ee"))
        v.ing = base.substr(0, base.size() - 1) + "ing";
    else
        v.ing = stem + "ing";
    // The third-person form ends in "es" after s, x, o, ch and sh, for example "go" gives "goes"
    // and "watch" gives "watches".
    if (consonantY)
        v.third = base.substr(0, base.size() - 1) + "ies";
    else if (last == 's' || last == 'x' || last == 'o' || endsWith(base, "ch") ||
             endsWith(base, "sh"))
        v.third = base + "es";
    else
        v.third = base + "s";
    return v;
}

// Explicit plurals after a colon are taken as written, for example "ox:oxen". Otherwise "city"
// gives "cities", "bay" gives "bays", "ax" gives "axes" and "ship" gives "ships". The entry must
// be non-empty, and one ending in y needs at least two characters.
Noun pluralize(const std::string& entry) {
    Noun n;
    size_t colon = entry.find(':');
    if (colon != std::string::npos) {
        n.one = entry.substr(0, colon);
        n.many = entry.substr(colon + 1);
        return n;
    }
    n.one = entry;
    char last = entry.back();
    if (last == 'y' && !isVowel(entry[entry.size() - 2]))
        n.many = entry.substr(0, entry.size() - 1) + "ies";
    else if (last == 's' || last == 'x' || endsWith(entry, "ch") || endsWith(entry, "sh"))
        n.many = entry + "es";
    else
        n.many = entry + "s";
    return n;
}

std::string capitalized(std::string s) {
    // This skips an opening double quote, so a speech line gets its first letter capitalised
    // instead of the quote.
    size_t k = s[0] == '"' ? 1 : 0;
    if (s.size() > k && s[k] >= 'a' && s[k] <= 'z') s[k] = static_cast<char>(s[k] - 'a' + 'A');
    return s;
}

// The numeral table goes no higher than X, which covers books 1 to 39. For example, 24 is built as
// X, X, IV.
std::string roman(int n) {
    static const int values[] = {10, 9, 5, 4, 1};
    static const char* const digits[] = {"X", "IX", "V", "IV", "I"};
    std::string out;
    for (int k = 0; k < 5; ++k)
        while (n >= values[k]) {
            out += digits[k];
            n -= values[k];
        }
    return out;
}

// Drops a comma that meets other punctuation and doubled spaces.
std::string tidy(const std::string& s) {
    std::string out;
    for (char c : s) {
        if ((c == ',' || c == '.' || c == ';' || c == ':' || c == '?' || c == '!') &&
            !out.empty() && (out.back() == ',' || out.back() == ';'))
            out.pop_back();
        // This keeps at most one space in a row, whatever the joined parts contained.
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out += c;
    }
    return out;
}

// Joins parts in the order written: the parts of a braced list are evaluated
// in order, so the random draws of a phrase follow its words.
std::string cat(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& p : parts) out += p;
    return out;
}

// The list without repeated entries, in first-seen order.
std::vector<std::string> unique(const std::vector<std::string>& list) {
    std::vector<std::string> out;
    for (const std::string& w : list) {
        bool seen = false;
        for (const std::string& v : out) seen = seen || v == w;
        if (!seen) out.push_back(w);
    }
    return out;
}

// Builds phrases, clauses and sentences from the vocabulary.
class Writer {
  public:
    // The `order` stream is used in a fixed sequence here: nouns, verbs, adjectives, adverbs,
    // prepositions, determiners, modals, subordinators, then names. Reordering these lines or
    // editing any list changes every later shuffle and every name.
    explicit Writer(uint32_t variant) : random(kSeed + variant) {
        Random order(kSeed ^ 0x5eedull);
        std::vector<Noun> nounList;
        // Deduplication works on raw entries, so two spellings of the same word, such as "host"
        // and "host:hosts", both survive.
        for (const std::string& e : unique(words(kNouns))) nounList.push_back(pluralize(e));
        nouns = Ranked<Noun>(nounList, kRankOffset, order);
        std::vector<Verb> verbList;
        for (const std::string& e : unique(words(kVerbs))) verbList.push_back(inflect(e));
        verbs = Ranked<Verb>(verbList, kRankOffset, order);
        adjectives = Ranked<std::string>(unique(words(kAdjectives)), kRankOffset, order);
        // The short closed-class lists use small offsets, 3 to 5, so a few of their entries
        // dominate, unlike the open-class words at kRankOffset.
        adverbs = Ranked<std::string>(unique(words(kAdverbs)), 5, order);
        prepositions = Ranked<std::string>(unique(phrases(kPrepositions)), 3, order);
        determiners = Ranked<std::string>(phrases(kDeterminers), 4, order);
        modals = Ranked<std::string>(phrases(kModals), 3, order);
        subordinators = Ranked<std::string>(phrases(kSubordinators), 3, order);
        // Names are made after all the shuffles, from the same order stream.
        makeNames(order);
    }

    // plan and write draw layout choices and jitter from this same stream as the words. Any extra
    // or missing draw anywhere therefore shifts all the text that follows.
    Random& rng() { return random; }

    // These return references into the Ranked lists, which live as long as the Writer.
    const Noun& noun() { return nouns.pick(random); }
    const Verb& verb() { return verbs.pick(random); }
    const std::string& adjective() { return adjectives.pick(random); }
    const std::string& preposition() { return prepositions.pick(random); }
    const std::string& name() { return names.pick(random); }
    const std::string& place() { return places.pick(random); }

    // A noun of the given length, or null when the vocabulary has none.
    const std::string* nounOfLength(size_t length) const {
        for (const Noun& n : nouns.all())
            if (n.one.size() == length) return &n.one;
        return nullptr;
    }

    // An adverb of the list, or one made from a plain adjective.
    std::string adverb() {
        // The chance is drawn first, so every call consumes at least one draw before choosing its
        // source.
        if (!random.chance(kDerivedAdverbPercent)) return adverbs.pick(random);
        std::string a = adjective();
        // This redraws until it gets a plain adjective, such as one that is not "well-built",
        // "wounded", "shining" or "lovely".
        while (a.find('-') != std::string::npos || endsWith(a, "ed") || endsWith(a, "ing") ||
               endsWith(a, "ly"))
            a = adjective();
        // The "le" test runs before the "y" test. Examples: "gentle" gives "gently", "happy" gives
        // "happily", "full" gives "fully", and "bold" gives "boldly".
        if (endsWith(a, "le")) return a.substr(0, a.size() - 1) + "y";
        if (endsWith(a, "y")) return a.substr(0, a.size() - 1) + "ily";
        if (endsWith(a, "ll")) return a + "y";
        return a + "ly";
    }

    // An adjective, now and then a compound one made of a noun and a verb
    // ("ship-building") or of an adjective and a noun ("bright-helmed").
    std::string modifier() {
        uint32_t form = random.below(100);
        // The noun is drawn before the verb because the braced list is evaluated in order.
        if (form < kCompoundVerbPercent) return cat({noun().one, "-", verb().ing});
        if (form < kCompoundVerbPercent + kCompoundNounPercent) {
            std::string a = adjective();
            std::string n = noun().one;
            // A noun ending in "e" takes only "d", so "stone" becomes "bright-stoned" and "helm"
            // becomes "bright-helmed".
            return cat({a, "-", n, n.back() == 'e' ? "d" : "ed"});
        }
        return adjective();
    }

    // A singular noun phrase without a name, for the similes.
    std::string thing() {
        // The adjective is drawn before the noun, since these are separate statements. The article
        // then goes on whichever of the two comes first.
        std::string adj = random.chance(50) ? modifier() + " " : "";
        const Noun& n = noun();
        // "a" appears twice, so half of the draws give an indefinite article.
        static const char* const dets[] = {"a", "the", "some", "a"};
        std::string det = dets[random.below(4)];
        // The article becomes "an" before any a, e, i, o or u, for example "an olive" or "an
        // ugly".
        if (det == "a" && isVowel((adj.empty() ? n.one : adj)[0])) det = "an";
        return cat({det, " ", adj, n.one});
    }

    // A comparison: "swifter than the wind", "more cruel than a wolf".
    std::string comparison() {
        std::string a = adjective();
        // Only short, unhyphenated adjectives not ending in "ed" take a suffix. For example,
        // "swift" gives "swifter", "wise" gives "wiser", and "happy" gives "happier". A longer one
        // such as "beautiful" gives "more beautiful".
        if (a.size() <= 6 && a.find('-') == std::string::npos && !endsWith(a, "ed")) {
            if (endsWith(a, "e"))
                a += "r";
            else if (endsWith(a, "y"))
                a = a.substr(0, a.size() - 1) + "ier";
            else
                a += "er";
        } else {
            a = "more " + a;
        }
        return cat({a, " than ", thing()});
    }

    // A noun phrase; `plural` tells whether the last top-level one was.
    std::string nounPhrase(int depth = 0) {
        // There are 12 forms. Draws 0 and 1 give a bare name. Draw 2 gives "the NOUN of Name" at
        // the top level and a bare name when nested. Draws 3 to 11 give a phrase built on a
        // determiner.
        uint32_t form = random.below(12);
        bool many = false;
        std::string np;
        if (form < 2) {
            np = name();
        } else if (form < 3) {
            np = depth == 0 ? cat({"the ", noun().one, " of ", name()}) : name();
        } else {
            std::string det = determiners.pick(random);
            // 55% of these phrases get a modifier, and 12% of those get a second adjective joined
            // by "and".
            std::string adj = random.chance(55) ? modifier() + " " : "";
            if (!adj.empty() && random.chance(12)) adj += cat({"and ", adjective(), " "});
            // Some determiners fix the number. Others, such as "the", "his", "their" and "no",
            // leave it to a 40% chance of plural.
            if (det == "many" || det == "all the" || det == "some")
                many = true;
            else if (det == "a" || det == "each" || det == "every" || det == "one" ||
                     det == "this" || det == "that")
                many = false;
            else
                many = random.chance(40);
            const Noun& n = noun();
            const std::string& head = many ? n.many : n.one;
            if (det == "a" && isVowel((adj.empty() ? head : adj)[0])) det = "an";
            np = cat({det, " ", adj, head});
            // Only a top-level phrase may take an "of" phrase, and the nested one is built at
            // depth 1. This keeps the recursion at one level.
            if (depth == 0 && random.chance(14)) np += " of " + nounPhrase(1);
        }
        // Nested phrases leave `plural` alone, so agreement follows the head of the subject phrase
        // and not its "of" part. Names count as singular.
        if (depth == 0) plural = many;
        return np;
    }

    std::string subject() {
        // There are 14 forms. Draws 0 to 3 give a bare name. Draws 4 and 5 give a name with an
        // epithet between commas. Draw 6 gives a patronymic. Draws 7 to 9 give a noun phrase.
        // Draws 10 to 13 give a pronoun.
        uint32_t form = random.below(14);
        std::string s;
        if (form < 4)
            s = name();
        else if (form < 6)
            s = cat({name(), ", ", epithet(), ","});
        else if (form < 7)
            s = cat({name(), ", son of ", name(), ","});
        else if (form < 10)
            return nounPhrase();
        else {
            static const char* const pronouns[] = {"he", "she", "they", "we"};
            uint32_t k = random.below(4);
            // "they" and "we" count as plural, so predicate gives "they were" and not "they was".
            plural = k >= 2;
            return pronouns[k];
        }
        // Every name-headed subject is singular.
        plural = false;
        return s;
    }

    // An epithet is a plain adjective half the time, otherwise "lord of the ... " or a clause
    // "whom Name VERBed".
    std::string epithet() {
        uint32_t form = random.below(4);
        if (form < 2) return adjective();
        if (form < 3) return cat({"lord of the ", adjective(), " ", noun().many});
        return cat({"whom ", name(), " ", verb().past});
    }

    std::string object() {
        uint32_t form = random.below(7);
        // Objects use only depth-1 phrases. They never change `plural`, so agreement set by the
        // subject survives through the predicate.
        if (form < 3) return nounPhrase(1);
        if (form < 5) return cat({nounPhrase(1), " ", preposition(), " ", nounPhrase(1)});
        if (form < 6) return cat({preposition(), " ", nounPhrase(1)});
        return cat({nounPhrase(1), ", ", adverb()});
    }

    // What the subject did; "was" agrees with the subject last made.
    std::string predicate() {
        // There are 16 weighted forms. The verb is drawn first, and "was" or "were" is fixed
        // before any object is drawn.
        uint32_t form = random.below(16);
        const Verb& v = verb();
        std::string be = plural ? "were " : "was ";
        if (form < 5) return cat({v.past, " ", object()});
        if (form < 7) return cat({adverb(), " ", v.past, " ", object()});
        if (form < 9) return cat({"had ", v.participle, " ", object()});
        if (form < 10) return cat({be, v.ing, " ", object()});
        if (form < 12) return cat({modals.pick(random), " ", v.base, " ", object()});
        if (form < 13) return cat({be, v.participle, " by ", nounPhrase(1)});
        if (form < 14) return cat({v.past, " ", adverb()});
        // The last two forms draw a second verb, so they join two actions.
        if (form < 15) return cat({v.past, " and ", verb().past, " ", object()});
        return cat({v.past, " ", object(), " and ", verb().past, " ", nounPhrase(1)});
    }

    // Each speech opens with a quote, which capitalized skips. Only the last form closes the
    // quote. The others end in a comma, semicolon or question mark before verseLine adds its
    // ending.
    std::string speech() {
        uint32_t form = random.below(8);
        if (form < 2) return cat({"\"O ", name(), ", ", verb().base, " ", object(), ","});
        if (form < 3) return cat({"\"Why dost thou ", verb().base, " ", object(), "?"});
        if (form < 4) return cat({"\"Go now, ", verb().base, " ", object(), ","});
        if (form < 5) return cat({"\"I will ", verb().base, " ", object(), ","});
        if (form < 6)
            return cat(
                {"\"Thou art ", adjective(), ", and thy ", noun().one, " is ", adjective(), ";"});
        if (form < 7) {
            // The phrase is built first so that `plural` is already set when the braced list
            // evaluates "are" or "is". That choice comes before the phrase in the list.
            std::string np = nounPhrase();
            return cat({"\"Where ", plural ? "are " : "is ", np, " that ", predicate(), "?"});
        }
        return cat({"\"Let us ", verb().base, " ", object(), "\""});
    }

    // One clause of narrative verse.
    std::string clause() {
        // There are 28 forms. The plain subject-predicate form takes 8 of them, the largest share.
        uint32_t form = random.below(28);
        if (form < 8) return cat({subject(), " ", predicate()});
        if (form < 9) return cat({subject(), ", ", comparison(), ", ", predicate()});
        if (form < 10) {
            // The phrase is built before the list for the same reason as in speech: "were" or
            // "was" must see its number.
            std::string np = nounPhrase();
            return cat({"and ", np, plural ? " were " : " was ", comparison()});
        }
        if (form < 11) return cat({"of ", nounPhrase(1), " ", subject(), " ", predicate()});
        if (form < 12) return cat({subject(), " ", predicate(), ", ", verb().ing, " ", object()});
        if (form < 15) return cat({"and ", predicate()});
        // A thing is always singular, so it takes the third-person verb form, as in "as when a
        // wolf seizes the flock".
        if (form < 17) return cat({"as when ", thing(), " ", verb().third, " ", object()});
        if (form < 18) return cat({"so ", subject(), " ", predicate()});
        if (form < 19) return cat({"then spoke ", name(), " to ", nounPhrase(1)});
        if (form < 21) return speech();
        if (form < 23) return cat({subordinators.pick(random), " ", subject(), " ", predicate()});
        if (form < 24) return cat({"but ", subject(), " ", predicate()});
        if (form < 25) return cat({"in ", place(), " ", preposition(), " ", nounPhrase(1)});
        if (form < 26) return cat({"who ", predicate()});
        if (form < 27) return cat({"nor did ", subject(), " ", verb().base, " ", object()});
        return cat({"there ", verb().past, " ", nounPhrase(1)});
    }

    // A line of one clause, or of two when the first falls well short of the
    // length wanted.
    std::string verseLine(int64_t wanted) {
        // A second clause is added only when the first is more than 16 characters short of
        // `wanted`, and then 80% of the time. For example, with wanted 45 a 25-character clause
        // qualifies, because 25 < 29.
        std::string line = clause();
        if (int64_t(line.size()) < wanted - 16 && random.chance(80)) line += ", " + clause();
        // Of the nine endings, three are commas, two are full stops, and one is empty, which
        // leaves the line with no closing mark.
        static const char* const ends[] = {",", ",", ",", ";", ".", ".", ":", "", "!"};
        // tidy runs after the ending is appended, so a trailing ",," or ",." collapses to a single
        // mark.
        return tidy(capitalized(line) + ends[random.below(9)]);
    }

    // One sentence of the prose parts.
    std::string proseSentence() {
        // There are 14 forms. Each sentence is capitalised and ends with exactly one full stop
        // after tidy.
        uint32_t form = random.below(14);
        std::string s;
        if (form < 3)
            s = cat({"the ", noun().one, " of ", name(), " is ", adjective(), ", and ", subject(),
                     " ", predicate()});
        else if (form < 5)
            s = cat({"in the ", ordinal(), " book the poet ", verb().third, " ", object()});
        else if (form < 7)
            s = cat({"here ", subject(), " ", predicate(), ", as the ", adjective(), " ",
                     noun().many, " of ", place(), " tell"});
        else if (form < 8)
            s = cat({"some readers hold that ", subject(), " ", predicate()});
        else if (form < 9)
            s = cat({"the word for ", noun().one, " is the same as the word for ", noun().one});
        else if (form < 10)
            s = cat(
                {"we may ", verb().base, " ", object(), " with ", nounPhrase(1), " in ", place()});
        else if (form < 12)
            s = cat({subordinators.pick(random), " ", subject(), " ", predicate(), ", ", subject(),
                     " ", predicate()});
        else
            s = cat({"it is ", adjective(), " that ", subject(), " ", predicate()});
        return tidy(capitalized(s) + ".");
    }

    // The eight ordinals are drawn evenly, and each call uses one draw.
    std::string ordinal() {
        static const char* const list[] = {"first", "second", "third", "fourth",
                                           "fifth", "sixth",  "ninth", "last"};
        return list[random.below(8)];
    }

  private:
    // A name of one or two syllables and an ending, Greek-sounding.
    std::string makeName(Random& order) {
        // The static tables are split once on first use and reused afterwards.
        static const std::vector<std::string> onsets = words(kOnsets), vowels = words(kVowels),
                                              endings = words(kEndings);
        std::string n;
        // The name is drawn from `order` and not from `random`, so names do not vary between
        // variants. One or two onset-vowel pairs are followed by an onset and an ending, for
        // example "k" + "a" + "l" + "eus" gives "Kaleus".
        int syllables = 1 + static_cast<int>(order.below(2));
        for (int k = 0; k < syllables; ++k) {
            n += onsets[order.below(onsets.size())];
            n += vowels[order.below(vowels.size())];
        }
        n += onsets[order.below(onsets.size())];
        n += endings[order.below(endings.size())];
        return capitalized(n);
    }

    void makeNames(Random& order) {
        std::vector<std::string> list;
        // This redraws until 2300 distinct names exist, using a quadratic check that stays
        // affordable at this size.
        while (list.size() < kNames + kPlaces) {
            std::string n = makeName(order);
            bool seen = false;
            for (const std::string& m : list) seen = seen || m == n;
            if (!seen) list.push_back(n);
        }
        // People and places are split by position and then each is shuffled again with `order`
        // inside Ranked.
        names = Ranked<std::string>(std::vector<std::string>(list.begin(), list.begin() + kNames),
                                    kNameRankOffset, order);
        places = Ranked<std::string>(std::vector<std::string>(list.begin() + kNames, list.end()),
                                     kPlaceRankOffset, order);
    }

    // The stream for words and layout, seeded with kSeed + variant.
    Random random;
    // This is written by subject and by top-level nounPhrase calls, and read by predicate, clause
    // and speech. It is correct only if the subject is built before whatever must agree with it.
    bool plural = false;
    Ranked<Noun> nouns;
    Ranked<Verb> verbs;
    Ranked<std::string> adjectives, adverbs, prepositions, determiners, modals, subordinators,
        names, places;
};

// Wraps sentences into prose lines of at most `width` characters.
std::vector<std::string> paragraph(Writer& writer, int sentences, size_t width) {
    std::vector<std::string> lines;
    std::string line;
    for (int s = 0; s < sentences; ++s) {
        for (const std::string& w : words(writer.proseSentence())) {
            if (!line.empty() && line.size() + 1 + w.size() > width) {
                lines.push_back(line);
                line.clear();
            }
            line += (line.empty() ? "" : " ") + w;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// One line of the text, or a verse line still to be written.
struct Slot {
    // True marks a verse line still to be written, false a finished line of text.
    bool verse;
    std::string text;
};

// The lines of the text: title and introduction, the books of verse, the
// notes. The verse lines are left to be written; their number makes up the
// line count. False, with a message, when the verse has too little room.
bool plan(Writer& writer, std::vector<Slot>& slots) {
    // Front matter and notes are generated before the verse layout, because their line counts
    // decide how many verse lines remain.
    Random& random = writer.rng();
    std::vector<std::string> front, notes;
    front.push_back("THE SONG OF " + writer.place());
    front.push_back("");
    front.push_back("Rendered into English Verse, with an Introduction and Notes");
    front.push_back("");
    front.push_back("INTRODUCTION");
    front.push_back("");
    for (int p = 0; p < kIntroParagraphs; ++p) {
        // Each intro paragraph gets 3 to 8 sentences at width 72.
        for (const std::string& l : paragraph(writer, 3 + static_cast<int>(random.below(6)), 72))
            front.push_back(l);
        front.push_back("");
    }

    notes.push_back("");
    notes.push_back("NOTES");
    notes.push_back("");
    for (int book = 1; book <= kBooks; ++book) {
        notes.push_back("BOOK " + roman(book));
        notes.push_back("");
        // With kNotesPerBook at 12, this gives 6 to 17 notes per book.
        int count = kNotesPerBook / 2 + static_cast<int>(random.below(kNotesPerBook));
        uint32_t line = 0;
        for (int n = 0; n < count; ++n) {
            // Note numbers rise by 5 to 64 each time and are not taken from the verse written
            // later.
            line += 5 + random.below(60);
            std::vector<std::string> body =
                paragraph(writer, 1 + static_cast<int>(random.below(4)), 68);
            // body[0] exists because a paragraph of at least one non-empty sentence yields at
            // least one line. Continuation lines get a four-space indent.
            notes.push_back(std::to_string(line) + ". " + body[0]);
            for (size_t k = 1; k < body.size(); ++k) notes.push_back("    " + body[k]);
        }
        notes.push_back("");
    }

    for (const std::string& l : front) slots.push_back(Slot{false, l});
    // The three heading slots per book are counted here, so the verse share is pure verse and
    // empty separator lines.
    int64_t verse = int64_t(kTextLines) - int64_t(front.size() + notes.size()) - 3 * kBooks;
    // A shortfall makes write return false, and search then skips the variant.
    if (verse < 100 * kBooks) {
        std::fprintf(stderr, "too little room for verse (%lld lines)\n", (long long)verse);
        return false;
    }
    for (int book = 1; book <= kBooks; ++book) {
        slots.push_back(Slot{false, ""});
        slots.push_back(Slot{false, "BOOK " + roman(book)});
        slots.push_back(Slot{false, ""});
        // Each book takes an even share of what remains, and the last book takes the rest, so the
        // shares add up exactly. For example, 24000 lines give book 1 24000 / 24 = 1000.
        int64_t share = book == kBooks ? verse : verse / (kBooks + 1 - book);
        verse -= share;
        // Paragraphs of verse, each followed by an empty line.
        while (share > 0) {
            // A paragraph is drawn with 4 to 59 lines, plus one empty line after it, and both
            // count against the share.
            int64_t lines = 4 + random.below(56);
            // If the paragraph would overrun, or would leave fewer than 8 lines, it takes all but
            // one line of the share. For example, with share 30 and a draw of 25, 30 - 1 - 25 = 4
            // < 8, so 29 lines and one empty line end the share at 0. The share therefore never
            // goes negative and never leaves a scrap.
            if (lines > share - 1 || share - 1 - lines < 8) lines = share - 1;
            for (int64_t l = 0; l < lines; ++l) slots.push_back(Slot{true, ""});
            slots.push_back(Slot{false, ""});
            share -= lines + 1;
        }
    }
    for (const std::string& l : notes) slots.push_back(Slot{false, l});
    return true;
}

// Ends `line` with words and a full stop so that it is exactly `length`
// characters long: drops words from its end, then adds nouns, the last one of
// the exact length still open.
std::string fitted(Writer& writer, std::string line, size_t length) {
    while (!line.empty() && !std::isalpha(static_cast<unsigned char>(line.back()))) line.pop_back();
    // This removes the last word. If no space remains, it empties the line.
    auto dropWord = [&line]() {
        size_t space = line.rfind(' ');
        line = space == std::string::npos ? std::string() : line.substr(0, space);
    };
    while (line.size() + 1 > length) dropWord();
    for (;;) {
        // This cannot go below zero, because the loop above has ensured that line.size() + 1 <=
        // length. `length` must be at least 1.
        size_t room = length - 1 - line.size();
        if (room == 0) break;
        // The space takes one character, so an exact noun must have room - 1 letters. For example,
        // 30 characters with length 40 leave room 9, and an 8-letter noun ends the line at 39 +
        // "." = 40.
        const std::string* exact = room >= 2 ? writer.nounOfLength(room - 1) : nullptr;
        if (exact) {
            line += " " + *exact;
            break;
        }
        const std::string& w = writer.noun().one;
        // A random noun is added only if it leaves at least 3 characters free. A later exact match
        // then needs at least a 2-letter noun. Otherwise a word is dropped to make more room.
        if (room >= w.size() + 4)
            line += " " + w;
        else if (!line.empty())
            dropWord();
        else
            line = "O";
    }
    return line + ".";
}

// The text of one variant; false, with a message, when it misses the form.
bool write(uint32_t variant, std::string& text) {
    // Each variant builds its own Writer, so runs of search do not affect one another.
    Writer writer(variant);
    std::vector<Slot> slots;
    if (!plan(writer, slots)) return false;
    uint64_t fixedBytes = 0;
    size_t verseLines = 0;
    for (const Slot& s : slots) {
        // This is each fixed line's text plus CR LF. Verse slots add only their two bytes here,
        // and their text is budgeted in verseBytes.
        fixedBytes += s.text.size() + 2;
        if (s.verse) ++verseLines;
    }
    int64_t verseBytes = int64_t(kTextBytes) - int64_t(fixedBytes);

    // Each verse line is the nearest of a few candidates to a jittered share
    // of the bytes still to be written; the last one is fitted exactly.
    Random& random = writer.rng();
    for (Slot& s : slots) {
        if (!s.verse) continue;
        // The last line takes whatever remains. A remainder outside 20 to 80 bytes fails the
        // variant instead of producing a broken line.
        if (verseLines == 1) {
            if (verseBytes < 20 || verseBytes > 80) {
                std::fprintf(stderr, "last verse line would have %lld bytes\n",
                             (long long)verseBytes);
                return false;
            }
            s.text = fitted(writer, writer.verseLine(verseBytes), static_cast<size_t>(verseBytes));
        } else {
            // Near the end the jitter goes and more candidates are tried.
            bool closing = verseLines < 200;
            // The target is the remaining budget divided by the remaining lines, jittered by -12
            // to +12 away from the end. For example, 600000 bytes over 13000 lines gives 46, with
            // a range of 34 to 58.
            int64_t target = verseBytes / int64_t(verseLines);
            if (!closing) target += int64_t(random.below(25)) - 12;
            auto distance = [target](const std::string& line) {
                // Distance is the gap from the target, plus 1000 when the line is too wide, so any
                // line that fits beats any that does not.
                int64_t d = std::llabs(int64_t(line.size()) - target);
                return line.size() > kVerseWidth ? d + 1000 : d;
            };
            std::string best = writer.verseLine(target);
            // Every line draws 2 extra candidates normally and 20 near the end. The draws go on
            // for as long as the best still exceeds kVerseWidth, so no verse line except the last
            // is wider than that.
            for (int k = 0; k < (closing ? 20 : 2) || best.size() > kVerseWidth; ++k) {
                std::string other = writer.verseLine(target);
                if (distance(other) < distance(best)) best = other;
            }
            s.text = best;
        }
        // Running totals make the targets correct themselves: overshooting lowers later targets
        // and undershooting raises them. This keeps the final remainder small.
        verseBytes -= int64_t(s.text.size());
        --verseLines;
    }

    text.clear();
    for (const Slot& s : slots) text += s.text + "\r\n";
    uint32_t lines = 0;
    for (char c : text) lines += c == '\n';
    // Only a text with exactly the wanted byte and line counts is returned as a success.
    if (text.size() != kTextBytes || lines != kTextLines) {
        std::fprintf(stderr, "text has %zu bytes in %u lines\n", text.size(), lines);
        return false;
    }
    return true;
}

// Prints the stream size of each variant below `count`, marking those that
// have kStreamBytes.
int search(uint32_t count) {
    for (uint32_t variant = 0; variant < count; ++variant) {
        std::string text;
        // Variants that miss the form are skipped silently, apart from write's own message.
        if (!write(variant, text)) continue;
        // This uses the same block-size-1 packing as main, so a marked variant will pass main's
        // size check.
        std::vector<char> packed = packBzip2(text.data(), text.size(), 1);
        std::printf("variant %u: %zu bytes%s\n", variant, packed.size(),
                    packed.size() == kStreamBytes ? "  <- fits" : "");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Search mode needs exactly three arguments. A COUNT that strtoul cannot read becomes 0, and
    // nothing is printed.
    if (argc == 3 && std::string(argv[1]) == "--search")
        return search(static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)));
    // Exit code 2 means wrong usage, and 1 means generation or writing failed.
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUT.bz2 [OUT.txt] | --search COUNT\n", argv[0]);
        return 2;
    }
    std::string text;
    if (!write(kVariant, text)) return 1;
    std::vector<char> packed = packBzip2(text.data(), text.size(), 1);
    // An empty result counts as a packing failure.
    if (packed.empty()) return 1;
    // The compressed size must match exactly, so any change to the lists, knobs or draw order
    // calls for a new --search and a new kVariant.
    if (packed.size() != kStreamBytes) {
        std::fprintf(stderr, "variant %u packs to %zu bytes, not %u; choose one with --search\n",
                     kVariant, packed.size(), kStreamBytes);
        return 1;
    }
    // The compressed file is written first, and the plain text only when a second path is given.
    if (!writeWholeFile(argv[1], packed.data(), packed.size())) return 1;
    if (argc == 3 && !writeWholeFile(argv[2], text.data(), text.size())) return 1;
    // The ratio is the plain size divided by the packed size.
    std::printf("%zu bytes in %u lines; bzip2 block size 1: %zu bytes (ratio %.3f)\n", text.size(),
                kTextLines, packed.size(), double(text.size()) / double(packed.size()));
    return 0;
}
